#!/usr/bin/env python3
"""Captures what a real terminal sends for each key of KEYS and writes a test
data file for the key decoder's tests:

    tests/terminal/keys/capture.py xterm > tests/terminal/keys/xterm.keys
    tests/terminal/keys/capture.py kitty --protocol > tests/terminal/keys/kitty-protocol.keys

Runs its own Xvfb; the terminal, Xvfb and xdotool must be installed
(xfce4-terminal is not among the packages scripts/setup.sh installs). Each key
is followed by Space, whose bytes mark where the key's end."""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / 'e2e'))
import x_session  # noqa: E402

GREY = [('Up', 0x48E0), ('Down', 0x50E0), ('Left', 0x4BE0), ('Right', 0x4DE0), ('Home', 0x47E0),
        ('End', 0x4FE0), ('Prior', 0x49E0), ('Next', 0x51E0), ('Insert', 0x52E0), ('Delete', 0x53E0)]
CTRL_GREY = [0x8DE0, 0x91E0, 0x73E0, 0x74E0, 0x77E0, 0x75E0, 0x84E0, 0x76E0, 0x92E0, 0x93E0]
ALT_GREY = [0x9800, 0xA000, 0x9B00, 0x9D00, 0x9700, 0x9F00, 0x9900, 0xA100, 0xA200, 0xA300]
KEYPAD_OFF = [('KP_Up', 0x4800), ('KP_Down', 0x5000), ('KP_Left', 0x4B00), ('KP_Right', 0x4D00),
              ('KP_Home', 0x4700), ('KP_End', 0x4F00), ('KP_Prior', 0x4900), ('KP_Next', 0x5100),
              ('KP_Insert', 0x5200), ('KP_Delete', 0x5300), ('KP_Begin', 0x4C00)]
KEYPAD_ON = [('KP_Insert', 0x5230), ('KP_End', 0x4F31), ('KP_Down', 0x5032), ('KP_Next', 0x5133),
             ('KP_Left', 0x4B34), ('KP_Begin', 0x4C35), ('KP_Right', 0x4D36), ('KP_Home', 0x4737),
             ('KP_Up', 0x4838), ('KP_Prior', 0x4939), ('KP_Delete', 0x532E)]
KEYPAD_BOTH = [('KP_Enter', 0xE00D), ('KP_Add', 0x4E2B), ('KP_Subtract', 0x4A2D), ('KP_Multiply', 0x372A),
               ('KP_Divide', 0xE02F)]


def function_keys():
    keys = []
    for n in range(1, 13):
        plain = 0x3B + n - 1 if n <= 10 else 0x85 + n - 11
        shift = 0x54 + n - 1 if n <= 10 else 0x87 + n - 11
        ctrl = 0x5E + n - 1 if n <= 10 else 0x89 + n - 11
        alt = 0x68 + n - 1 if n <= 10 else 0x8B + n - 11
        keys += [('F%d' % n, plain << 8), ('shift+F%d' % n, shift << 8), ('ctrl+F%d' % n, ctrl << 8),
                 ('alt+F%d' % n, alt << 8)]
    return keys


# (group, keysym, BIOS code); the group tells the lock state while it is pressed.
KEYS = ([('grey', k, c) for k, c in GREY] +
        [('grey', 'shift+' + k, c) for k, c in GREY] +
        [('grey', 'ctrl+' + k, c) for (k, _), c in zip(GREY, CTRL_GREY)] +
        [('grey', 'alt+' + k, c) for (k, _), c in zip(GREY, ALT_GREY)] +
        [('keypad', k, c) for k, c in KEYPAD_OFF + KEYPAD_BOTH] +
        [('keypad', 'ctrl+KP_Left', 0x7300), ('keypad', 'ctrl+KP_Right', 0x7400),
         ('keypad', 'ctrl+KP_Enter', 0xE00A)] +
        [('function', k, c) for k, c in function_keys()] +
        [('other', 'Return', 0x1C0D), ('other', 'ctrl+Return', 0x1C0A), ('other', 'BackSpace', 0x0E08),
         ('other', 'Tab', 0x0F09), ('other', 'shift+Tab', 0x0F00), ('other', 'Escape', 0x011B),
         ('other', 'a', 0x1E61), ('other', 'shift+a', 0x1E41), ('other', 'ctrl+a', 0x1E01),
         ('other', 'alt+x', 0x2D00), ('other', '7', 0x0837)] +
        [('numlock', k, c) for k, c in KEYPAD_ON + KEYPAD_BOTH])


# Keys a terminal keeps for itself, with a dialog or a menu that would take the
# keys after them: not pressed, written down as sending nothing.
KEPT = {'xfce4-terminal': {'F1': 'its help', 'F10': 'its menu', 'shift+F10': 'its context menu',
                           'F11': 'full screen'}}


def capture(terminal, protocol):
    work = Path(tempfile.mkdtemp(prefix='qx-capture-'))
    out = work / 'bytes'
    command = [sys.executable, str(HERE / 'record_keys.py'), str(out)] + (['--protocol'] if protocol else [])
    rows = []
    with x_session.XServer() as x:
        t = x.terminal(terminal, command)
        x_session.wait_until(lambda: (work / 'bytes.ready').exists(), 60, 'the recorder')
        t.press('space')
        sentinel = x_session.wait_until(lambda: out.read_bytes(), 10, 'Space')
        at = len(sentinel)
        # The protocol's report of Space carries the lock states: any number there.
        mark = re.compile(re.escape(sentinel).replace(b';', b';[0-9]*') + b'$')
        numlock = False
        for group, keysym, code in KEYS:
            if keysym in KEPT.get(terminal, {}):
                rows.append((keysym, b'', code, 'the terminal keeps it: ' + KEPT[terminal][keysym]))
                continue
            if (group == 'numlock') != numlock:
                t.press('Num_Lock')
                numlock = not numlock
            t.press(keysym, 'space')

            def arrived():
                data = out.read_bytes()
                found = mark.search(data, at)
                return (data, found.start()) if found else None
            data, end = x_session.wait_until(arrived, 10, keysym)
            rows.append((('numlock:' if numlock else '') + keysym, data[at:end], code, ''))
            at = len(data)
        if numlock:
            t.press('Num_Lock')
    return rows, x_session.TERMINALS[terminal][1]


def version(terminal):
    command = {'xterm': ['xterm', '-version'], 'urxvt': ['dpkg-query', '-W', '-f=${Version}', 'rxvt-unicode'],
               'st': ['dpkg-query', '-W', '-f=${Version}', 'stterm'], 'kitty': ['kitty', '--version'],
               'xfce4-terminal': ['xfce4-terminal', '--version']}[terminal]
    return subprocess.run(command, capture_output=True, text=True).stdout.strip().split('\n')[0]


def main():
    terminal = sys.argv[1]
    protocol = '--protocol' in sys.argv
    rows, term = capture(terminal, protocol)
    print('# What %s (%s) sends, captured by capture.py under Xvfb with xdotool.' % (terminal, version(terminal)))
    print('# Each line: key (numlock: with Num Lock on), its bytes in hex, the BIOS code it must give.')
    print('term %s' % term)
    print('protocol %s' % ('on' if protocol else 'off'))
    for name, data, code, why in rows:
        print(('%-20s %-24s %04X' % (name, data.hex() or '-', code)) + ('  # ' + why if why else ''))


if __name__ == '__main__':
    main()
