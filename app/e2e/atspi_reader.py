#!/usr/bin/python3
# What a screen reader reads of the app: started inside a private D-Bus
# session (dbus-run-session), it brings up the accessibility bus, turns
# accessibility on, starts the app as given after "--" (as a user starts
# it), and answers one JSON line per command line on standard input:
#   {"cmd": "nodes"}                    the page's nodes, in tree order
#   {"cmd": "do", "role", "name"}       the named control's first action
#   {"cmd": "focus", "role", "name"}    the named control takes the focus
#   {"cmd": "events"}                   what was added to the page since last asked
#   {"cmd": "quit"}
# Every answer is {"ok": true, ...} or {"ok": false, "error": text}.
import json
import os
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

# Roles of the nodes a reader walks through to reach the page's controls.
PAGE = 'document web'


def pump():
    ctx = GLib.MainContext.default()
    while ctx.iteration(False):
        pass


def text_of(acc):
    """The text a node holds, its children's included."""
    try:
        iface = acc.get_text_iface()
        if iface is not None:
            return Atspi.Text.get_text(iface, 0, Atspi.Text.get_character_count(iface))
    except GLib.Error:
        pass
    return ''


def live_of(acc):
    try:
        return (acc.get_attributes() or {}).get('live', '')
    except GLib.Error:
        return ''


def describe(acc, in_table):
    states = acc.get_state_set()
    return {
        'role': acc.get_role_name(),
        'name': acc.get_name() or '',
        'showing': states.contains(Atspi.StateType.SHOWING),
        'focused': states.contains(Atspi.StateType.FOCUSED),
        'live': live_of(acc),
        'inTable': in_table,
    }


def walk(acc, in_table=False, depth=0):
    """The node and those under it, in tree order."""
    out = [(acc, in_table)]
    if depth > 60:
        return out
    inside = in_table or acc.get_role_name() == 'table'
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            out.extend(walk(child, inside, depth + 1))
    return out


def find_page(app):
    for acc, _ in walk(app):
        if acc.get_role_name() == PAGE:
            return acc
    return None


def find_app(pid, deadline):
    while time.time() < deadline:
        pump()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    raise RuntimeError(f'the app (pid {pid}) did not show on the accessibility bus')


def main():
    argv = sys.argv[sys.argv.index('--') + 1:]
    bus = subprocess.Popen(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    enable = ['gdbus', 'call', '--session', '--dest', 'org.a11y.Bus', '--object-path', '/org/a11y/bus',
              '--method', 'org.freedesktop.DBus.Properties.Set', 'org.a11y.Status', 'IsEnabled', '<true>']
    deadline = time.time() + 30
    while subprocess.run(enable, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        if time.time() > deadline:
            raise RuntimeError('the accessibility bus did not start')
        time.sleep(0.1)
    Atspi.init()

    added = []

    def on_added(event):
        child = event.any_data
        if isinstance(child, Atspi.Accessible):
            try:
                added.append({'role': child.get_role_name(), 'live': live_of(child), 'text': text_of(child)})
            except GLib.Error:
                pass

    listener = Atspi.EventListener.new(on_added)
    listener.register('object:children-changed:add')

    env = dict(os.environ)
    env.pop('NO_AT_BRIDGE', None)
    app_proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL)
    app = find_app(app_proc.pid, time.time() + 60)
    reply({'ok': True, 'pid': app_proc.pid})

    def named(role, name):
        page = find_page(app)
        hits = [a for a, _ in walk(page)] if page else []
        hits = [a for a in hits if a.get_role_name() == role and (a.get_name() or '') == name]
        if len(hits) != 1:
            raise RuntimeError(f'{len(hits)} nodes are a {role} named {name!r}')
        return hits[0]

    for line in sys.stdin:
        pump()
        try:
            msg = json.loads(line)
            cmd = msg['cmd']
            if cmd == 'quit':
                break
            if cmd == 'nodes':
                page = find_page(app)
                nodes = []
                for acc, in_table in walk(page) if page else []:
                    node = describe(acc, in_table)
                    if node['role'] in ('notification', 'alert', 'status bar'):
                        node['text'] = text_of(acc)
                    nodes.append(node)
                reply({'ok': True, 'nodes': nodes})
            elif cmd == 'do':
                named(msg['role'], msg['name']).get_action_iface().do_action(0)
                reply({'ok': True})
            elif cmd == 'focus':
                named(msg['role'], msg['name']).get_component_iface().grab_focus()
                reply({'ok': True})
            elif cmd == 'events':
                pump()
                reply({'ok': True, 'added': added[:]})
                added.clear()
            else:
                reply({'ok': False, 'error': f'no command {cmd}'})
        except Exception as e:  # a failed step is the test's to report
            reply({'ok': False, 'error': str(e)})

    app_proc.terminate()
    try:
        app_proc.wait(10)
    except subprocess.TimeoutExpired:
        app_proc.kill()
    bus.terminate()


def reply(obj):
    sys.stdout.write(json.dumps(obj) + '\n')
    sys.stdout.flush()


if __name__ == '__main__':
    main()
