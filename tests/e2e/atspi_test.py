#!/usr/bin/python3
"""The game as a screen reader meets it: the real window under Xvfb, read by an AT-SPI client.

Run inside a private D-Bus session (dbus-run-session); this script starts its own X server, the
accessibility bus and the game, then checks that the window is a frame titled "Vardello", that
the three lists are labelled "Tile Layout:", "Difficulty:" and "Image:", that the board is a
table whose cells name what they hold, that an arrow key on the focused board changes its
description and shows its news as a notification (which is what Orca speaks) and renames the
cells, and that the solving move tells "Solved in 2 moves!". Keys go through the X server (xdotool). Every wait polls for a state
until a deadline; nothing sleeps for a fixed time before a check.

    atspi_test.py GAME [--tree FILE]   (--tree writes the AT-SPI tree of the running game)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT = 60.0  # seconds: generous, for a loaded machine; every wait ends as soon as it holds


class Failure(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = condition()
        except GLib.Error:
            value = None  # the object went away or is not there yet
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def fresh(accessible):
    accessible.clearCache()
    return accessible


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        if child.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
            yield from descendants(child)


def labelled_by(accessible):
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


def tree(accessible, depth=0):
    states = accessible.getState()
    marks = [name for state, name in ((pyatspi.STATE_FOCUSED, "focused"),
                                      (pyatspi.STATE_SHOWING, "showing"))
             if states.contains(state)]
    line = "  " * depth + "[%s] %r" % (accessible.getRoleName(), accessible.name)
    if accessible.description:
        line += " description=%r" % accessible.description
    label = labelled_by(accessible)
    if label:
        line += " labelled-by=%r" % label
    if marks:
        line += " (" + ", ".join(marks) + ")"
    lines = [line]
    if accessible.getRole() != pyatspi.ROLE_LIST:  # the lists' entries are many and plain
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                lines += tree(child, depth + 1)
    return lines


def display_in_use(number):
    abstract = "@/tmp/.X11-unix/X%d" % number
    with open("/proc/net/unix", encoding="utf-8", errors="replace") as sockets:
        if any(line.split()[-1] == abstract for line in sockets if line.strip()):
            return True
    return any(os.path.exists(path % number) for path in ("/tmp/.X%d-lock", "/tmp/.X11-unix/X%d"))


def start_x(log):
    # An X server of our own on a display nobody uses. The display counts as ours only once our
    # own server says it is ready on it (-displayfd writes the number when it listens): a server
    # that loses the race for a display to another test's exits without writing, and asking the
    # display for its size alone would have been answered by the other test's server. The
    # number is also checked against the sockets and lock files first, since a server that
    # another test left without its lock file once answered for a display that Xvfb's own choice
    # took to be free.
    first = 400 + os.getpid() % 400
    for number in range(first, first + 200):
        if display_in_use(number):
            continue
        display = ":%d" % number
        ready, told = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", display, "-displayfd", str(told), "-nolisten", "tcp", "-noreset",
             "-screen", "0", "1600x900x24"],
            stdout=log, stderr=log, pass_fds=(told,))
        os.close(told)
        with os.fdopen(ready) as answer:
            said = answer.readline().strip()  # the number, or nothing when the server exits
        if said == str(number) and server.poll() is None:
            return server, display
        server.terminate()
        server.wait()
    raise Failure("no free display for Xvfb")


def session_call(destination, path, method, *arguments):
    return subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=" + destination, path,
         method, *arguments], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
        text=True).stdout


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=display), check=True,
                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)


def main():
    game_path = sys.argv[1]
    tree_file = sys.argv[sys.argv.index("--tree") + 1] if "--tree" in sys.argv else None
    processes = []
    heard = []  # (event type, source role, source name, description then)
    log = tempfile.TemporaryFile()
    xlog = tempfile.TemporaryFile()
    runtime_dir = tempfile.mkdtemp(prefix="atspi-test-")
    try:
        # The accessibility bus's socket in a folder of this run's own, not the user's one that
        # a concurrent copy of this test would take over.
        os.environ["XDG_RUNTIME_DIR"] = runtime_dir
        server, display = start_x(xlog)
        processes.append(server)
        os.environ["DISPLAY"] = display
        # One accessibility bus, ours, for the game and this client alike: once the launcher
        # holds its name on the session bus, asking for the bus starts no second one (whose
        # socket would be the user's, shared with a concurrent copy of this test).
        processes.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the accessibility bus", lambda: "true" in session_call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
            "string:org.a11y.Bus"))

        def heard_it(event):
            try:
                if event.type.startswith("object:state-changed:showing") and not event.detail1:
                    return
                source = fresh(event.source)
                heard.append((event.type, source.getRole(), source.name, source.description))
            except GLib.Error:
                pass

        # Listening before the game starts: a game asks the registry once which events are
        # listened to and then follows its news of new listeners, and a listener added while it
        # was asking could go unheard (the notification's showing, now and then on a loaded
        # machine, while the description changes came through).
        pyatspi.Registry.registerEventListener(
            heard_it, "object:property-change:accessible-description",
            "object:state-changed:showing")

        game = subprocess.Popen(
            [game_path], stdout=log, stderr=subprocess.STDOUT,
            env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb"))
        processes.append(game)

        def application():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Vardello":
                    return app
            return None

        app = wait_for("the game on the accessibility bus", application)
        frame = wait_for("the window", lambda: next(
            (child for child in app if child is not None and child.getRole() == pyatspi.ROLE_FRAME),
            None))
        if frame.name != "Vardello":
            raise Failure("the frame is titled %r" % frame.name)

        board = wait_for("a board with cells", lambda: next(
            (each for each in descendants(frame)
             if each.getRole() == pyatspi.ROLE_TABLE and each.name == "Board"
             and each.queryTable().nRows > 0), None))

        lists = {labelled_by(each): each for each in descendants(frame)
                 if each.getRole() == pyatspi.ROLE_COMBO_BOX}
        if set(lists) != {"Tile Layout:", "Difficulty:", "Image:"}:
            raise Failure("the lists are labelled %r" % sorted(map(str, lists)))

        window = wait_for("the window on the display", lambda: subprocess.run(
            ["xdotool", "search", "--name", "^Vardello$"], stdout=subprocess.PIPE,
            text=True).stdout.split())[0]
        xdotool(display, "windowfocus", "--sync", window)
        wait_for("the focused board", lambda: fresh(board).getState().contains(
            pyatspi.STATE_FOCUSED))

        # An unscrambled board: the difficulty list opened by its own action, "Solved" chosen in
        # it from the keyboard.
        difficulty = lists["Difficulty:"]
        actions = difficulty.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if "ShowMenu" not in names:
            raise Failure("the difficulty list offers %r" % names)
        actions.doAction(names.index("ShowMenu"))
        wait_for("the open list", lambda: any(
            fresh(child).getState().contains(pyatspi.STATE_SHOWING)
            for child in difficulty if child is not None))
        xdotool(display, "key", "Up", "Return")
        wait_for("the solved board, focused", lambda: fresh(board).description ==
                 "Solved in 0 moves!" and board.getState().contains(pyatspi.STATE_FOCUSED))

        cells = board.queryTable()

        def cell(row, column):
            return fresh(cells.getAccessibleAt(row, column)).name

        expected = {(0, 0): "row 1, column 1: the patch of row 1, column 1, in place",
                    (1, 2): "row 2, column 3: blank"}
        wait_for("the cells of the solved board",
                 lambda: all(cell(*at) == name for at, name in expected.items()))
        if cells.nRows != 2 or cells.nColumns != 3:
            raise Failure("the table is %d × %d" % (cells.nRows, cells.nColumns))
        if tree_file:
            with open(tree_file, "w", encoding="utf-8") as out:
                out.write("\n".join(tree(app)) + "\n")

        moves = [
            ("Right", "Slid right from row 2, column 2 to row 2, column 3. Moves = 1; "
                      "4 of 5 patches in place; the blank at row 2, column 2.",
             {(1, 1): "row 2, column 2: blank",
              (1, 2): "row 2, column 3: the patch of row 2, column 2"}),
            ("Left", "Slid left from row 2, column 3 to row 2, column 2, in place. "
                     "Solved in 2 moves!",
             {(1, 1): "row 2, column 2: the patch of row 2, column 2, in place",
              (1, 2): "row 2, column 3: blank"}),
        ]
        for key, news, renamed in moves:
            del heard[:]
            xdotool(display, "key", key)
            wait_for("the board telling %r" % news, lambda: any(
                name == "Board" and description == news for _, _, name, description in heard))
            wait_for("the notification %r" % news, lambda: any(
                role == pyatspi.ROLE_NOTIFICATION and name == news for _, role, name, _ in heard))
            wait_for("the cells after %s" % key,
                     lambda: all(cell(*at) == name for at, name in renamed.items()))
        print("atspi_test: the frame, the lists, the board's cells and its news as expected")
        return 0
    except Failure as failure:
        print("atspi_test: FAILED:", failure)
        print("heard:", heard)
        try:
            print("\n".join(tree(application() or pyatspi.Registry.getDesktop(0))))
        except Exception as error:  # the tree is only a help to the reader of the failure
            print("no tree:", error)
        xlog.seek(0)
        print("X server output:", xlog.read().decode(errors="replace"))
        log.seek(0)
        print("game output (last lines):")
        print("\n".join(log.read().decode(errors="replace").splitlines()[-30:]))
        return 1
    finally:
        for process in reversed(processes):
            process.terminate()
        for process in reversed(processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(runtime_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
