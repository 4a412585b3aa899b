"""Ctrl+C, Ctrl+\\ and Ctrl+Z typed into the terminal (tmux's send-keys: they
reach the program as the kernel's signals, as a user's keys do, unlike kill).
In each state the programs wait in, the program ends by the signal, and the
shell that started it finds the modes it had, the cursor shown and plain
attributes on a fresh line. A program the loader runs gets the signal alone."""

import os
import shutil
import signal
import tempfile
import time
from pathlib import Path

import terminal_session as ts
from test_terminal import FLAGS

TITLE = 'Thank you for buying Quarrix'
PROMPT = 'Enter path to install to'
NOTICE = 'Please make the terminal larger'
SELECTED = 0x7C
# No core file from Ctrl+\ in the disk copy; the modes the shell has.
PRELUDE = 'ulimit -c 0; stty -a > "$HOME/modes-before"; '


def viewer_shows(s):
    return s.row(1)[1:6] == 'Line:'


def process_state(pid):
    """R while it computes, S while it waits."""
    with open('/proc/%d/stat' % pid) as f:
        return f.read().rsplit(')', 1)[1].split()[0]


def has_child(pid):
    with open('/proc/%d/task/%d/children' % (pid, pid)) as f:
        return f.read().strip() != ''


class TypedSignalsTest(ts.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.tmux.start('fresh', ['sleep', '60'], size=(80, 25))
        cls.found_flags = cls.tmux.cmd('display-message', '-p', '-t', cls.tmux.panes['fresh'], FLAGS)[0]
        cls.tmux.kill('fresh')
        # Sparse: a search through it takes seconds and no disk.
        cls.work = Path(tempfile.mkdtemp(prefix='qx-signals-'))
        cls.big = cls.work / 'big.txt'
        with open(cls.big, 'wb') as f:
            f.truncate(4 << 30)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)
        super().tearDownClass()

    def session(self, program, **options):
        return super().session(program, shell='dash', prelude=PRELUDE, **options)

    def expect_terminal_given_back(self, s, status):
        """The program has ended with status; the shell's prompt came on a
        fresh line and finds the terminal as it had it."""
        s.wait_until(lambda: s.row(s.cursor()[1]).rstrip() == '$' and s.cursor()[0] == 3,
                     what='the prompt at the start of a line')
        s.type('echo "[status $?]"; stty -a > "$HOME/modes-after"')
        s.press('Enter')
        rows = s.wait_for_text('[status ')
        line = next(r for r in rows if r.startswith('[status '))
        self.assertEqual(line.rstrip(), '[status %d]' % status)
        home = s.root / 'home'
        s.wait_until(lambda: (home / 'modes-after').exists() and (home / 'modes-after').stat().st_size > 0,
                     what='stty -a')
        self.assertEqual((home / 'modes-after').read_text(), (home / 'modes-before').read_text())
        self.assertEqual(s.pane_format(FLAGS), self.found_flags)
        cells = next(r for r in s.cells() if ''.join(c for c, _ in r).startswith('[status '))
        self.assertEqual({a for _, a in cells[:len(line.rstrip())]}, {None}, 'the shell writes in colour')

    def test_each_waiting_state_ends_by_the_typed_signal(self):
        def menu(s):
            s.wait_for_text(TITLE)

        def viewer_from_menu(s):
            menu(s)
            s.press('Down', 'Enter')
            s.wait_until(lambda: viewer_shows(s), what='the viewer')

        def viewer(s):
            s.wait_until(lambda: viewer_shows(s), what='the viewer')

        def find_prompt(s):
            viewer(s)
            s.press('f')
            s.wait_for_text('Find:')

        def help_screen(s):
            viewer(s)
            s.press('?')
            s.wait_for_text('the keys of the pager')

        def not_found(s):
            find_prompt(s)
            s.type('zzzq')
            s.press('Enter')
            s.wait_for_text('Not found.  <Press a key>')

        def field(s):
            menu(s)
            s.press('Down', 'Down', 'Enter')
            s.wait_for_text(PROMPT)

        def copying(s):
            field(s)
            # The copy waits on its source until the signal comes.
            game = s.disk / 'QUARRX' / 'QUARRX.EXE'
            game.unlink()
            os.mkfifo(game)
            s.press('Enter')
            # The screen shows at the next key; the folder tells the copy is next.
            s.wait_until(lambda: (s.drive_c / 'QUARRX').is_dir(), what='the folder made')
            pid = s.program_pid()
            s.wait_until(lambda: process_state(pid) == 'S', what='the copy waiting')
            time.sleep(0.3)

        def size_notice(s):
            s.wait_for_text(NOTICE[:15])  # as much as 15 columns show

        def searching(s):
            find_prompt(s)
            s.type('zzzq')
            s.press('Enter')
            pid = s.program_pid()
            s.wait_until(lambda: process_state(pid) == 'R', what='the search running')

        states = [
            ('the menu', 'qx-menu', [], (80, 25), menu, 'C-c', signal.SIGINT),
            ('the menu, Ctrl+\\', 'qx-menu', [], (80, 25), menu, 'C-\\', signal.SIGQUIT),
            ('the viewer from the menu', 'qx-menu', [], (80, 25), viewer_from_menu, 'C-c', signal.SIGINT),
            ('the viewer', 'vyk', ['README.DOC'], (80, 25), viewer, 'C-\\', signal.SIGQUIT),
            ('the find prompt', 'vyk', ['README.DOC'], (80, 25), find_prompt, 'C-c', signal.SIGINT),
            ('the help screen', 'vyk', ['README.DOC'], (80, 25), help_screen, 'C-c', signal.SIGINT),
            ('not found, press a key', 'vyk', ['README.DOC'], (80, 25), not_found, 'C-\\', signal.SIGQUIT),
            ('the field', 'qx-menu', [], (80, 25), field, 'C-c', signal.SIGINT),
            ('the copy', 'qx-menu', [], (80, 25), copying, 'C-\\', signal.SIGQUIT),
            ('the size notice at 80x24', 'qx-menu', [], (80, 24), size_notice, 'C-c', signal.SIGINT),
            ('the pager too small', 'vyk', ['README.DOC'], (15, 3), size_notice, 'C-c', signal.SIGINT),
            ('a long search', 'vyk', [str(self.big)], (80, 25), searching, 'C-c', signal.SIGINT),
        ]
        for name, program, args, size, reach, key, sig in states:
            with self.subTest(name), self.session(program, args=args, size=size) as s:
                reach(s)
                s.press(key)
                self.expect_terminal_given_back(s, 128 + sig)
                if reach is copying:
                    self.assertEqual(os.listdir(s.drive_c / 'QUARRX'), [])

    def test_ctrl_z_gives_the_terminal_back_and_fg_takes_it_again(self):
        with self.session('vyk', args=['README.DOC']) as s:
            s.wait_until(lambda: viewer_shows(s), what='the viewer')
            s.press('C-z')
            s.wait_for_text('Stopped')
            self.assertEqual(s.pane_format(FLAGS), self.found_flags)
            s.type('stty -a > "$HOME/modes-stopped"; fg')
            s.press('Enter')
            s.wait_until(lambda: viewer_shows(s), what='the viewer again')
            home = s.root / 'home'
            self.assertEqual((home / 'modes-stopped').read_text(), (home / 'modes-before').read_text())
            s.press('End')
            s.wait_until(lambda: s.row(1)[1:14] == 'Line: (  124)', what='End acting')
            s.press('q')
            self.expect_terminal_given_back(s, 0)

    def test_a_game_interrupted_gives_the_menu_back(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            game = s.disk / 'QUARRX' / 'QUARRX.EXE'
            game.write_text('#!/bin/sh\nsleep 30\necho the game went on\n')
            game.chmod(0o755)
            loader = s.program_pid()
            s.press('Enter')
            s.wait_for_text('Running Quarrix')
            s.wait_until(lambda: has_child(loader), what='the game running')
            s.press('C-c')
            s.wait_until(lambda: TITLE in '\n'.join(s.rows()) and s.attr(11, 30) == SELECTED,
                         what='the menu afresh')
            self.assertEqual(s.program_pid(), loader)
            self.assertFalse(has_child(loader))
            s.press('Escape')
            self.expect_terminal_given_back(s, 0)

    def test_an_install_command_interrupted_stops_the_install(self):
        comspec = self.work / 'comspec'
        comspec.write_text('#!/bin/sh\ncase "$2" in COPY*) sleep 30;; esac\n')
        comspec.chmod(0o755)
        with self.session('qx-menu', env={'COMSPEC': str(comspec)}) as s:
            s.wait_for_text(TITLE)
            loader = s.program_pid()
            s.press('Down', 'Down', 'Enter')
            s.wait_for_text(PROMPT)
            s.press('Enter')
            s.wait_for_text('Copying QUARRX.EXE')
            s.wait_until(lambda: has_child(loader), what='the copy running')
            s.press('C-c')
            self.expect_terminal_given_back(s, 128 + signal.SIGINT)
            self.assertNotIn('Copying README.DOC', '\n'.join(s.rows()))
            self.assertFalse((s.drive_c / 'QUARRX').exists())


if __name__ == '__main__':
    ts.main()
