#!/usr/bin/python3
"""A screen reader's part in the accessibility check: listens to every event a program sends and walks
the program's whole accessible tree every half second, asking each object what a reader asks (name,
role, states, relations, extents, actions, text), until it is stopped. Usage: screen_reader.py PROGRAM_NAME"""

import sys

import pyatspi
from gi.repository import GLib

WALK_INTERVAL_MS = 500


def ask(node):
    """What a reader asks of an object it comes to."""
    node.name, node.description, node.getRoleName(), node.getState().getStates()
    node.getIndexInParent(), node.parent, node.getAttributes()
    for relation in node.getRelationSet():
        [relation.getTarget(i) for i in range(relation.getNTargets())]
    interfaces = node.get_interfaces()
    if "Component" in interfaces:
        node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if "Action" in interfaces:
        action = node.queryAction()
        [action.getName(i) for i in range(action.nActions)]
    if "Text" in interfaces:
        text = node.queryText()
        text.getText(0, min(text.characterCount, 200))
    if "Value" in interfaces:
        node.queryValue().currentValue


# How many children each object had when last walked, by its path: a reader that keeps the tree asks
# again by the indices it knows, even where a child has gone since (a scroll bar hidden, a screen left).
counted = {}


def visit(node, depth=0):
    if node is None or depth > 60:
        return
    try:
        ask(node)
        count = node.childCount
        known = counted.get(node.path, count)
        counted[node.path] = count
        for i in range(max(count, known)):
            visit(node.getChildAtIndex(i), depth + 1)
    except Exception:  # an object gone between two questions, as a reader meets it
        pass


def program(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(name):
    try:
        app = program(name)
        if app is not None:
            visit(app)
    except Exception:  # a program too busy to answer in time: a reader asks again later
        pass
    return True


def heard(event):
    try:
        ask(event.source)
    except Exception:
        pass


def main():
    name = sys.argv[1]
    pyatspi.Registry.registerEventListener(heard, "object", "window", "focus")
    GLib.timeout_add(WALK_INTERVAL_MS, walk, name)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
