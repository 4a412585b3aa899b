"""A built program in a real terminal: tmux at 80x25, on a copy of the demo disk.

A test script:

    import terminal_session as ts

    class MenuTest(ts.TestCase):
        def test_esc(self):
            with self.session('qx-menu') as s:          # build/qx-menu, cwd = a disk copy
                s.wait_for_text('Thank you for buying Quarrix')
                self.assertTrue(s.text_at(11, 29, 'Run Quarrix from floppy'))
                self.assertEqual(s.attr(11, 29), 0x7C)   # the PC attribute shown there
                s.press('Down')                         # tmux key names: Enter, Escape, Up, F1, C-Home
                s.type('text')                          # literal characters
                s.wait_until(lambda: s.attr(12, 30) == 0x7C)
                s.press('Escape')
                self.assertEqual(s.wait_for_exit(), 0)

    if __name__ == '__main__':
        ts.main()

CTest runs the script with --build DIR --source DIR; main() exits 77 (skipped)
when tmux is missing.
Rows and columns are 1-based as on the PC. When the program ends, "[exit N]"
appears at the cursor it left, where a shell's prompt would. With shell=True the
program is typed into an interactive bash (job control, prompt "$ ") instead,
and exit_status() does not apply; shell='dash' names another shell, one that
leaves the terminal's modes as a program left them (bash puts back its own
after a job a signal ended), and prelude is typed before the program's name. Each session has its own temporary
disk copy (s.disk), drive C (s.drive_c, also QX_DRIVE_C) and HOME.
"""

import argparse
import os
import re
import shlex
import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

from tmux_server import TmuxServer

BUILD = None
SOURCE = None
SKIP = 77

# The VGA text palette, PC colour order.
VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]

# SGR numbers that set one thing: what and to what.
SETTINGS = {1: ('bold', True), 22: ('bold', False), 5: ('blink', True), 25: ('blink', False),
            39: ('fg', None), 49: ('bg', None)}
# SGR numbers that set a colour: first of eight, which colour, brightness.
COLOUR_RANGES = [(30, 'fg', 0), (90, 'fg', 8), (40, 'bg', 0), (100, 'bg', 8)]
SGR = re.compile(r'\x1b\[([0-9;:]*)m')

# The program runs under a shell that writes this at the cursor when it ends,
# where the shell's next prompt would come (tmux would scroll a dead pane).
EXIT_MARK = re.compile(r'\[exit (\d+)\]')
WRAPPER = '"$0" "$@"; printf "[exit %d]" $?; exec sleep 86400'


def pc_from_ansi(n):
    """ANSI and PC colour orders swap red and blue."""
    return (n & 0x0A) | (n & 1) << 2 | (n & 4) >> 2


class Pen:
    """The colours tmux reports for a cell, as a PC attribute where they are one."""

    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = self.bg = None  # PC colour numbers; None: the terminal's default
        self.bold = self.blink = False

    def apply(self, params):
        p = [int(x) if x else 0 for x in re.split('[;:]', params)] if params else [0]
        i = 0
        while i < len(p):
            v = p[i]
            if v in (38, 48) and i + 1 < len(p):
                if p[i + 1] == 5 and i + 2 < len(p):
                    colour = pc_from_ansi(p[i + 2]) if p[i + 2] < 16 else -1
                    i += 2
                elif p[i + 1] == 2 and i + 4 < len(p):
                    rgb = tuple(p[i + 2:i + 5])
                    colour = VGA.index(rgb) if rgb in VGA else -1
                    i += 4
                else:
                    colour = -1
                if v == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            elif v == 0:
                self.reset()
            elif v in SETTINGS:
                setattr(self, *SETTINGS[v])
            for first, which, bright in COLOUR_RANGES:
                if first <= v <= first + 7:
                    setattr(self, which, pc_from_ansi(v - first + bright))
            i += 1

    def attribute(self):
        if self.fg is None or self.bg is None or self.fg < 0 or self.bg < 0:
            return None
        fg = self.fg | (8 if self.bold and self.fg < 8 else 0)  # bright through bold
        # A bright background is bit 7 on a screen of bright backgrounds.
        return (0x80 if self.blink or self.bg > 7 else 0) | (self.bg & 7) << 4 | fg


def parse_cells(escaped):
    """capture-pane -e text -> rows of (character, PC attribute or None)."""
    pen = Pen()
    rows = []
    for line in escaped.split('\n'):
        row = []
        at = 0
        for m in SGR.finditer(line):
            row += [(c, pen.attribute()) for c in line[at:m.start()]]
            pen.apply(m.group(1))
            at = m.end()
        row += [(c, pen.attribute()) for c in line[at:]]
        rows.append(row)
    return rows


class Session:
    """One program in a tmux pane; see the module's documentation."""

    def __init__(self, tmux, program, args=(), env=None, term='tmux-256color', size=(80, 25),
                 shell=False, prelude=''):
        self.tmux = tmux
        self.name = 'qx-%d-%d' % (os.getpid(), id(self))
        self.root = Path(tempfile.mkdtemp(prefix='qx-e2e-'))
        self.disk = self.root / 'disk'
        shutil.copytree(Path(SOURCE) / 'disk', self.disk, symlinks=True)
        built_disk = Path(BUILD) / 'disk'
        if built_disk.is_dir():  # the build may put the game's stand-in there
            shutil.copytree(built_disk, self.disk, symlinks=True, dirs_exist_ok=True)
        self.drive_c = self.root / 'drive_c'
        self.drive_c.mkdir()
        (self.root / 'home').mkdir()
        binary = Path(BUILD) / program
        if not binary.exists():
            raise AssertionError('%s is not built' % binary)
        environment = {'HOME': str(self.root / 'home'), 'XDG_DATA_HOME': str(self.root / 'home'),
                       'QX_DRIVE_C': str(self.drive_c), 'QX_KEYS': '', 'COMSPEC': '',
                       'COLORTERM': '', 'ESCDELAY': '25'}
        environment['QX_SOUND'] = 'bell'  # as before the speaker: a machine's sound device stays quiet
        environment.update(env or {})
        if not shell:
            self.tmux.start(self.name, ['sh', '-c', WRAPPER, str(binary)] + list(args), size=size,
                            term=term, env=environment, cwd=str(self.disk))
            return
        environment['PS1'] = '$ '
        shell_argv = ['bash', '--norc', '--noprofile', '-i'] if shell is True else [shell, '-i']
        self.tmux.start(self.name, shell_argv, size=size, term=term, env=environment, cwd=str(self.disk))
        self.wait_for_text('$')
        self.type(prelude + ' '.join(shlex.quote(a) for a in [str(binary)] + list(args)))
        self.press('Enter')

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.name in self.tmux.panes:
            self.tmux.kill(self.name)
        shutil.rmtree(self.root, ignore_errors=True)

    # -- keys -----------------------------------------------------------------
    def press(self, *keys):
        """tmux key names, sent one at a time so none runs into the next."""
        for k in keys:
            self.tmux.send_keys(self.name, k)
            time.sleep(0.05)

    def type(self, text):
        self.tmux.send_keys(self.name, text, literal=True)
        time.sleep(0.05)

    # -- the screen -----------------------------------------------------------
    def rows(self):
        """The pane's rows as text; rows()[0] is row 1."""
        return self.tmux.capture(self.name).split('\n')

    def row(self, y):
        rows = self.rows()
        return rows[y - 1] if y <= len(rows) else ''

    def text_at(self, y, x, text):
        return self.row(y)[x - 1:x - 1 + len(text)] == text

    def cells(self):
        return parse_cells(self.tmux.capture(self.name, escapes=True))

    def attr(self, y, x):
        """The PC attribute of the cell at column x, row y (None: not a PC colour)."""
        rows = self.cells()
        if y > len(rows) or x > len(rows[y - 1]):
            return None
        return rows[y - 1][x - 1][1]

    def cursor(self):
        """(column, row) of the terminal's cursor, 1-based."""
        x, y = self.tmux.cmd('display-message', '-p', '-t', self.tmux.panes[self.name],
                             '#{cursor_x} #{cursor_y}')[0].split()
        return int(x) + 1, int(y) + 1

    def pane_format(self, fmt):
        """A tmux format for the pane, e.g. '#{cursor_flag}' or '#{pane_tty}'."""
        return self.tmux.cmd('display-message', '-p', '-t', self.tmux.panes[self.name], fmt)[0]

    def resize(self, columns, rows):
        self.tmux.cmd('resize-window', '-t', self.tmux.panes[self.name], '-x', str(columns),
                      '-y', str(rows))

    def program_pid(self):
        """The program's process id (the child of the pane's shell)."""
        shell = int(self.pane_format('#{pane_pid}'))
        with open('/proc/%d/task/%d/children' % (shell, shell)) as f:
            return int(f.read().split()[0])

    # -- waiting --------------------------------------------------------------
    def wait_for_text(self, text, timeout=10):
        """Waits until text shows anywhere on the screen; returns the rows."""
        self.tmux.wait_for(self.name, re.escape(text), timeout)
        return self.rows()

    def wait_until(self, condition, timeout=10, what='the condition'):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError('%s did not come within %g s; the screen:\n%s'
                                     % (what, timeout, '\n'.join(self.rows())))
            time.sleep(0.02)

    def exit_status(self):
        """The program's exit status once it has ended (shown as "[exit N]" at
        the cursor it left), else None."""
        m = EXIT_MARK.search(self.tmux.capture(self.name))
        return int(m.group(1)) if m else None

    def exited(self):
        return self.exit_status() is not None

    def wait_for_exit(self, timeout=10):
        """Waits for the program to end; returns its exit status."""
        self.wait_until(self.exited, timeout, 'the end of the program')
        return self.exit_status()


class TestCase(unittest.TestCase):
    """A test case with one tmux server for its tests."""

    @classmethod
    def setUpClass(cls):
        cls.tmux = TmuxServer()

    @classmethod
    def tearDownClass(cls):
        cls.tmux.close()

    def session(self, program, **options):
        return Session(self.tmux, program, **options)


def main():
    global BUILD, SOURCE
    parser = argparse.ArgumentParser(description='An end-to-end test in tmux.')
    parser.add_argument('--build', required=True)
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    BUILD, SOURCE = os.path.abspath(args.build), os.path.abspath(args.source)
    if not shutil.which('tmux'):
        print('skipped: tmux is not installed')
        sys.exit(SKIP)
    unittest.main(module='__main__', argv=[sys.argv[0]] + rest, verbosity=2)
