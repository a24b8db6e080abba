#!/usr/bin/env python3
"""Listens on the accessibility bus as a screen reader does and writes, one
line each, what the program named by argv[2] shows a reader, to argv[1]:

  NOTICE <tab> name <tab> parent's role   a notification appeared (showing)
  FOCUS <tab> role <tab> name             an object took the keyboard
  ROLES <tab> role, role, ...             the roles in the program's tree
                                          (written once its window is up)

"READY" is written first, once the listeners are registered.
"""
import signal
import sys

import pyatspi

out = open(sys.argv[1], "w", buffering=1)
program = sys.argv[2]
walked = False


def from_program(event):
    try:
        return event.host_application.name == program
    except Exception:
        return False


def roles(root):
    seen = set()
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            seen.add(node.getRoleName())
            stack.extend(node[i] for i in range(node.childCount))
        except Exception:
            pass
    return sorted(seen)


def on_event(event):
    global walked
    if not from_program(event):
        return
    source = event.source
    if event.type.startswith("object:state-changed:showing"):
        if event.detail1 and source.getRole() == pyatspi.ROLE_NOTIFICATION:
            out.write("NOTICE\t%s\t%s\n" % (source.name, source.parent.getRoleName()))
    elif event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            out.write("FOCUS\t%s\t%s\n" % (source.getRoleName(), source.name))
            if not walked:
                walked = True
                out.write("ROLES\t%s\n" % ", ".join(roles(event.host_application)))


# Name changes are listened to as a reader listens to them: each one tells
# the AT-SPI library to forget the name it holds, so the name read with the
# notification is its new one.
pyatspi.Registry.registerEventListener(
    on_event, "object:state-changed:showing", "object:state-changed:focused",
    "object:property-change:accessible-name")
signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
out.write("READY\n")
pyatspi.Registry.start()
