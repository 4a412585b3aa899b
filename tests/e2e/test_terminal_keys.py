"""The PC's keys from real terminal emulators (xterm, urxvt, st, kitty) under
an Xvfb of the test's own, pressed through xdotool; the program's screen is
read from the record it keeps with QX_SCREEN_RECORD. However the program ends,
the terminal's keyboard protocol stack is empty again."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import x_session

BUILD = SOURCE = None
SKIP = 77
TERMINALS = ['urxvt', 'st', 'kitty', 'xterm']
TITLE = 'Thank you for buying Quarrix'
ENTRIES = [11, 12, 13]  # the menu's rows; the highlighted one is white on red
SELECTED = 0x7C
PROMPT = 'Enter path to install to'
HOST = Path(__file__).resolve().parent / 'key_host.py'


class Record:
    def __init__(self, text):
        sections, name = {}, None
        self.size = (80, 25)
        for line in text.split('\n'):
            if line.startswith('# size '):
                self.size = tuple(int(n) for n in line.split()[2:4])
            elif line.startswith('# '):
                name = line[2:]
                sections[name] = []
            elif name:
                sections[name].append(line)
        rows = self.size[1]
        self.rows = sections['screen'][:rows]
        self.attributes = [bytes.fromhex(r) for r in sections['attributes'][:rows]]
        x, y, _ = sections['cursor'][0].split()
        self.cursor = (int(x), int(y))
        self.tones = [t for t in sections['tones'] if t.strip()]

    def attr(self, y, x):
        return self.attributes[y - 1][x - 1]

    def highlighted(self):
        return [y for y in ENTRIES if self.attr(y, 30) == SELECTED]


class Run:
    """The loader in one terminal on a copy of the demo disk."""

    def __init__(self, x, terminal, game_asks=False, program=('qx-menu',), options=(), host_options=()):
        """game_asks: the game asks the terminal as it gets it, into
        the answer named 'game-answer'; program: the built program and its
        arguments; options: the terminal's own, host_options key_host.py's."""
        self.work = Path(tempfile.mkdtemp(prefix='qx-keys-'))
        self.disk = self.work / 'disk'
        shutil.copytree(Path(SOURCE) / 'disk', self.disk, symlinks=True)
        if (Path(BUILD) / 'disk').is_dir():
            shutil.copytree(Path(BUILD) / 'disk', self.disk, symlinks=True, dirs_exist_ok=True)
        if game_asks:
            game = self.disk / 'QUARRX' / 'QUARRX.EXE'
            game.write_text('#!/bin/sh\nexec "%s" "%s" --probe "%s"\n' % (sys.executable, HOST,
                                                                          self.work / 'game-answer'))
            game.chmod(0o755)
        (self.work / 'home').mkdir()
        (self.work / 'c').mkdir()
        env = {'HOME': str(self.work / 'home'), 'XDG_DATA_HOME': str(self.work / 'home'),
               'XDG_STATE_HOME': str(self.work / 'home'), 'QX_DRIVE_C': str(self.work / 'c'),
               'QX_KEYS': '', 'COMSPEC': '', 'QX_SOUND': 'bell', 'ESCDELAY': '25', 'QX_SCREEN_RECORD': str(self.work / 'record')}
        command = [sys.executable, str(HOST), str(self.work)] + list(host_options) + ['--', str(Path(BUILD) / program[0])]
        self.terminal = x.terminal(terminal, command + list(program[1:]), env=env, cwd=str(self.disk),
                                   options=options)

    def record(self):
        try:
            return Record((self.work / 'record').read_text())
        except (FileNotFoundError, KeyError, IndexError, ValueError):
            return None

    def wait(self, condition, what, timeout=30):
        def check():
            if self.terminal.ended():
                raise AssertionError('the terminal ended while waiting for ' + what)
            r = self.record()
            return r if r and condition(r) else None
        return x_session.wait_until(check, timeout, what)

    def wait_for_text(self, text):
        return self.wait(lambda r: any(text in row for row in r.rows), repr(text))

    def press(self, *keys):
        self.terminal.press(*keys)

    def program_pid(self):
        return int(x_session.wait_until(lambda: (self.work / 'pid').exists() and (self.work / 'pid').read_text(),
                                        30, 'the program to start'))

    def file(self, name):
        """A file key_host.py writes, once it is there."""
        path = self.work / name
        return x_session.wait_until(lambda: path.exists() and path.read_text(), 30, name)

    def answer(self, name='answer'):
        """The terminal's answers to the protocol query: 'answer' once the program ended,
        'stopped-answer' while it was stopped, 'game-answer' as the game got it."""
        path = self.work / name
        return bytes.fromhex(x_session.wait_until(lambda: path.exists() and path.read_text() or None, 30,
                                                  'the protocol query\'s answer'))

    def close(self):
        self.terminal.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


WORDS = 'ab cd ef'


def headless_word_moves():
    """Where the field editor puts the cursor for Ctrl+Left, Ctrl+Left and
    Ctrl+Right after WORDS, by the headless console's account."""
    moves = []
    with tempfile.TemporaryDirectory(prefix='qx-keys-') as work:
        keys = 'Down Down Enter Esc "%s"' % WORDS
        for key in ['Ctrl+Left', 'Ctrl+Left', 'Ctrl+Right']:
            keys += ' ' + key
            Path(work, 'keys').write_text(keys + '\n')
            env = dict(os.environ, QX_KEYS=str(Path(work, 'keys')), QX_SCREEN_OUT=str(Path(work, 'record')),
                       HOME=work, XDG_DATA_HOME=work, QX_DRIVE_C=work, COMSPEC='')
            subprocess.run([str(Path(BUILD) / 'qx-menu')], cwd=str(Path(SOURCE) / 'disk'), env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            moves.append(Record(Path(work, 'record').read_text()).cursor)
    return moves


class TerminalKeysTest(x_session.TestCase):
    def expect_nothing_pushed(self, terminal, answer):
        self.assertIn(b'\x1b[?', answer)  # the device attributes came
        if terminal == 'kitty':
            self.assertIn(b'\x1b[?0u', answer)
        else:
            self.assertNotRegex(answer, rb'\x1b\[\?[1-9][0-9]*u')

    def each_terminal(self, body):
        for terminal in TERMINALS:
            with self.subTest(terminal), Run(self.x, terminal) as run:
                run.wait_for_text(TITLE)
                body(terminal, run)

    def test_keypad_arrows_move_the_menu_through_a_suspend_and_esc_leaves_the_terminal_as_it_was(self):
        def body(terminal, run):
            run.press('KP_Down')
            run.wait(lambda r: r.highlighted() == [12], 'the highlight on row 12')
            os.kill(run.program_pid(), signal.SIGTSTP)
            self.expect_nothing_pushed(terminal, run.answer('stopped-answer'))
            # Running again: the keys are the program's once more.
            run.press('KP_Down')
            run.wait(lambda r: r.highlighted() == [13], 'the highlight on row 13')
            run.press('KP_Up', 'KP_Up')
            run.wait(lambda r: r.highlighted() == [11], 'the highlight on row 11')
            if terminal != 'st':  # st sends CR for keypad Enter
                run.press('KP_Enter')
                record = run.wait(lambda r: r.tones, 'the beep of keypad Enter')
                self.assertEqual(record.highlighted(), [11])
            run.press('Escape')
            self.expect_nothing_pushed(terminal, run.answer())
            self.assertEqual((run.work / 'status').read_text(), '0')
        self.each_terminal(body)

    def test_the_viewer_pages_with_the_keypad(self):
        def body(terminal, run):
            run.press('KP_Down', 'Return')
            first = run.wait(lambda r: r.rows[0].startswith(' Line:'), 'the viewer').rows
            run.press('KP_Next')
            run.wait(lambda r: r.rows != first, 'the next page')
            run.press('KP_Prior')
            run.wait(lambda r: r.rows == first, 'the first page again')
        self.each_terminal(body)

    def test_the_field_moves_by_words_and_takes_keypad_digits_then_a_signal_ends_it(self):
        word_moves = headless_word_moves()

        def body(terminal, run):
            run.press('KP_Down', 'KP_Down', 'Return')
            run.wait_for_text(PROMPT)
            run.press('Escape')
            # Not before the field shows empty: Esc and a letter in one read are Alt+letter.
            run.wait(lambda r: r.rows[12][5:7] == '__', 'the field emptied')
            run.terminal.type(WORDS)
            run.wait(lambda r: r.rows[12][5:5 + len(WORDS)].lower() == WORDS, 'the typed text')
            for key, where in zip(['ctrl+Left', 'ctrl+Left', 'ctrl+Right'], word_moves):
                run.press(key)
                run.wait(lambda r: r.cursor == where, 'the cursor at %s after %s' % (where, key))
            run.press('Num_Lock', 'KP_Up', 'KP_Home', 'Num_Lock')
            run.wait(lambda r: '87' in r.rows[12], 'the keypad digits in the field')
            os.kill(run.program_pid(), signal.SIGTERM)
            self.expect_nothing_pushed(terminal, run.answer())
        self.each_terminal(body)

    def test_a_program_run_from_the_menu_gets_the_terminal_without_our_keys(self):
        for terminal in TERMINALS:
            with self.subTest(terminal), Run(self.x, terminal, game_asks=True) as run:
                run.wait_for_text(TITLE)
                run.press('Return')
                self.expect_nothing_pushed(terminal, run.answer('game-answer'))
                run.wait(lambda r: r.highlighted() == [11] and TITLE in '\n'.join(r.rows), 'the menu again')
                if terminal == 'kitty':  # the protocol is on again: keypad Enter beeps
                    run.press('KP_Enter')
                    run.wait(lambda r: r.tones, 'the beep of keypad Enter')
                run.press('Escape')
                self.expect_nothing_pushed(terminal, run.answer())


def parse_locations():
    """Takes --build and --source from the command line; returns the rest of it."""
    global BUILD, SOURCE
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    BUILD, SOURCE = os.path.abspath(args.build), os.path.abspath(args.source)
    return rest


def main():
    rest = parse_locations()
    missing = x_session.missing_programs(TERMINALS)
    if missing:
        print('skipped: %s not installed' % ', '.join(missing))
        sys.exit(SKIP)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
