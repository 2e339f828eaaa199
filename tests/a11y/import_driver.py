#!/usr/bin/python3
"""Imports a text file into the running program again and again, as a writer does it: Library, "Open
text…", "New manuscript", "Choose file…", the path typed into the file dialog, Return; then waits for
"Imported sheets: …" and goes back to the library with Escape. The buttons are found and pressed by
their accessible names, keys go through xdotool. Fails (status 1) when the program ends, shows the
error panel or takes too long. Usage: import_driver.py PROGRAM_PID TEXT_FILE ROUNDS"""

import os
import subprocess
import sys
import time

import pyatspi

PROGRAM = "quirefold"
STEP_TIMEOUT_S = 120
IMPORT_TIMEOUT_S = 900


class Failed(Exception):
    pass


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(") ")[-1][0] not in "ZX"
    except FileNotFoundError:
        return False


def application():
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == PROGRAM:
                return app
    except Exception:  # too busy to answer in time: asked again
        pass
    return None


def find(root, matches):
    """Breadth first, so that a line of the frame is found before the whole of a screen is read."""
    level = [root] if root is not None else []
    for _ in range(60):
        deeper = []
        for node in level:
            try:
                if matches(node):
                    return node
                deeper.extend(node.getChildAtIndex(i) for i in range(node.childCount))
            except Exception:  # an object gone while we looked
                continue
        level = [node for node in deeper if node is not None]
        if not level:
            return None
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def named(name, role=None):
    return lambda node: node.name == name and (role is None or node.getRole() == role) and showing(node)


def wait_for(pid, matches, what, timeout=STEP_TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not alive(pid):
            raise Failed(f"the program ended while waiting for {what}")
        found = find(application(), matches)
        if found is not None:
            return found
        error = find(application(), named("Could not save or read"))
        if error is not None:
            raise Failed(f"the error panel showed while waiting for {what}")
        time.sleep(0.25)
    raise Failed(f"no {what} within {timeout} s")


def click(node):
    """With the pointer, where the object says it is on the screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    keys("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")


def keys(*args):
    subprocess.run(["xdotool", *args], check=True)


def focus_window(title):
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$"], check=True,
                            capture_output=True, text=True).stdout.split()[0]
    keys("windowfocus", "--sync", window)


def import_once(pid, text_file, round_number):
    click(wait_for(pid, named("Open text…", pyatspi.ROLE_PUSH_BUTTON), '"Open text…"'))
    dialog = wait_for(pid, named("Where should this text file go?", pyatspi.ROLE_FILLER), "the import dialog")
    find(dialog, lambda node: node.getRole() == pyatspi.ROLE_COMBO_BOX).queryComponent().grabFocus()
    focus_window(PROGRAM)
    keys("key", "End")  # "New manuscript", the last entry
    click(wait_for(pid, named("Choose file…", pyatspi.ROLE_PUSH_BUTTON), '"Choose file…"'))
    wait_for(pid, named("File name:", pyatspi.ROLE_TEXT), "the file dialog")
    focus_window("Open a text file")
    keys("type", "--delay", "2", text_file)
    keys("key", "Return")
    started = time.monotonic()
    done = wait_for(pid, lambda node: node.name.startswith("Imported sheets: "), "the import's end", IMPORT_TIMEOUT_S)
    print(f"round {round_number}: {done.name} ({time.monotonic() - started:.1f} s)", flush=True)
    focus_window(PROGRAM)
    keys("key", "Escape")  # back to the library


def main():
    pid, text_file, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    try:
        for round_number in range(1, rounds + 1):
            import_once(pid, text_file, round_number)
        wait_for(pid, named("Open text…", pyatspi.ROLE_PUSH_BUTTON), "the library after the last import")
    except Failed as failure:
        print(f"FAILED: {failure}", file=sys.stderr, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
