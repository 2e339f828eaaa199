#!/usr/bin/python3
"""Writes a text of about SIZE bytes that reads like a novel's: paragraphs of sentences of words of
every length, with dialogue, punctuation and a few non-ASCII letters. The same every time."""

import random
import sys

WORDS = ("the a of and to in was he she it that his her had with for on at as but not by from they you "
         "said would could there were been their which into little house evening letter morning window "
         "garden carriage sister mother father brother neighbourhood acquaintance circumstances "
         "exceedingly particularly astonishment disappointment recollection café naïve rôle "
         "Elizabeth Darcy Bingley Netherfield Longbourn Meryton Charlotte Lucas Wickham").split()


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(4, 28))]
    words[0] = words[0].capitalize()
    for i in range(1, len(words) - 1):
        if rng.random() < 0.08:
            words[i] += rng.choice([",", ";", ":", " —"])
    text = " ".join(words) + rng.choice([".", ".", ".", "!", "?"])
    return f"“{text}”" if rng.random() < 0.2 else text


def main():
    size = int(sys.argv[1])
    rng = random.Random(31)
    written = 0
    out = sys.stdout
    while written < size:
        paragraph = " ".join(sentence(rng) for _ in range(rng.randint(1, 9)))
        out.write(paragraph + "\n\n")
        written += len(paragraph.encode("utf-8")) + 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
