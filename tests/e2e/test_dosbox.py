"""DOS programs in the real DOSBox, from the loader in a real terminal. SDL's
dummy drivers keep DOSBox without a window or sound; a DOS program from the
tests' own source stands in for the game."""

import os
import platform
import re
import shlex
import shutil
import subprocess
import sys
import time
from pathlib import Path

import terminal_session as ts
import x_session
from test_terminal import FLAGS, read_tty_modes

TITLE = 'Thank you for buying Quarrix'


def cannot_run():
    """Why these tests cannot run here, or None."""
    if platform.machine() not in ('x86_64', 'i386', 'i686'):
        return 'the DOS test program is assembled on an x86 host only'
    for tool in ('dosbox', 'as', 'ld'):
        if not shutil.which(tool):
            return '%s is not installed' % tool
    return None


def assemble_probe(target):
    """tests/dosbox/probe.S as a .COM image at target, with no execute bit."""
    source = Path(ts.SOURCE) / 'tests' / 'dosbox' / 'probe.S'
    obj = target.with_suffix('.o')
    subprocess.run(['as', '--32', '-o', str(obj), str(source)], check=True)
    subprocess.run(['ld', '-m', 'elf_i386', '-Ttext', '0x100', '--oformat', 'binary',
                    '-o', str(target), str(obj)], check=True)
    obj.unlink()
    target.chmod(0o644)


def desktop_value(text):
    """A desktop entry's string value with its escapes read."""
    escapes = {'s': ' ', 'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}
    return re.sub(r'\\(.)', lambda m: escapes[m.group(1)], text)


def children(pid):
    try:
        with open('/proc/%d/task/%d/children' % (pid, pid)) as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


def wait_for_the_demo_game(s, x):
    """Waits for the demo game in DOSBox's window on X server x; its window."""
    s.wait_until(lambda: x.xdotool('search', '--class', 'dosbox').strip(),
                 timeout=30, what="DOSBox's window")
    # The game's title bar is white on VGA blue, its line yellow.
    s.wait_until(lambda: x.has_colour((0x00, 0x00, 0xAA)) and x.has_colour((0xFF, 0xFF, 0x55)),
                 timeout=30, what="the game's coloured lines")
    return x.xdotool('search', '--class', 'dosbox').split()[0]


def end_the_demo_game(s, x, window, loader):
    """Presses a key in the game's window until DOSBox, the loader's child, ends."""
    def key_sent_and_game_over():
        if children(loader):
            x.xdotool('windowfocus', '--sync', window, 'key', 'space')
            time.sleep(0.2)
        return not children(loader)
    s.wait_until(key_sent_and_game_over, timeout=30, what='the game ended by a key')


class DosboxTest(ts.TestCase):
    def session(self, program, env=None, probe=True, **options):
        """A session on a disk whose game is the probe (or, without probe,
        the demo disk's own); SDL without a window unless env names a DISPLAY."""
        environment = {'SDL_AUDIODRIVER': 'dummy', 'XDG_STATE_HOME': '', 'QX_DOSBOX': ''}
        if 'DISPLAY' not in (env or {}):
            environment['SDL_VIDEODRIVER'] = 'dummy'
        environment.update(env or {})
        s = super().session(program, env=environment, **options)
        if probe:
            assemble_probe(s.disk / 'QUARRX' / 'QUARRX.EXE')
        return s

    def state(self, s):
        """The screen with its colours, the cursor and the terminal's modes."""
        return (s.cells(), s.cursor(), s.pane_format(FLAGS),
                read_tty_modes(s.pane_format('#{pane_tty}')))

    def install_from_the_menu(self, s):
        """Installs to the default target; the closing screen's rows."""
        s.wait_for_text(TITLE)
        s.press('Down', 'Down', 'Enter')
        s.wait_for_text('Enter path to install to')
        s.press('Enter')
        self.assertEqual(s.wait_for_exit(), 0)
        return [r.rstrip() for r in s.rows()]

    def test_the_game_runs_in_dosbox_under_running_quarrix_and_the_menu_comes_back(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            fresh = self.state(s)
            loader = s.program_pid()
            s.press('Enter')
            s.wait_until(lambda: children(loader), what='DOSBox started by the loader')
            # While it runs, the terminal holds "Running Quarrix" and no word of DOSBox's.
            time.sleep(0.5)
            rows = [r.rstrip() for r in s.rows()]
            self.assertEqual(rows[0], 'Running Quarrix')
            self.assertEqual([r for r in rows[1:] if r], [])
            # Keys typed into the terminal meanwhile are not the game's, nor the menu's.
            s.press('Down', 'Down', 'Space')
            (s.disk / 'GO').touch()  # the program goes on
            s.wait_until(lambda: not children(loader), timeout=30, what='the end of DOSBox')
            s.wait_for_text(TITLE)
            s.wait_until(lambda: self.state(s) == fresh, what='the fresh title screen and modes')
            time.sleep(0.3)
            self.assertEqual(self.state(s), fresh, 'keys typed during the run reached the menu')
            self.assertEqual((s.disk / 'CURRENT.TXT').read_bytes(), b'')
            self.assertEqual((s.drive_c / 'ONC.TXT').read_bytes(), b'on C')
            log = (s.root / 'home' / '.local' / 'state' / 'quarrix' / 'dosbox.log').read_text()
            self.assertIn('DOSBox version', log)
            s.press('Escape')
            self.assertEqual(s.wait_for_exit(), 0)

    def test_the_demo_disks_game_shows_in_a_dosbox_window_and_a_key_ends_it(self):
        missing = x_session.missing_programs(screenshots=True)
        if missing:
            self.skipTest('not installed: ' + ', '.join(missing))
        with x_session.XServer('800x600x24') as x:
            with self.session('qx-menu', env={'DISPLAY': x.display}, probe=False) as s:
                s.wait_for_text(TITLE)
                fresh = self.state(s)
                loader = s.program_pid()
                s.press('Enter')
                window = wait_for_the_demo_game(s, x)
                self.assertEqual(s.row(1).rstrip(), 'Running Quarrix')
                end_the_demo_game(s, x, window, loader)
                s.wait_until(lambda: self.state(s) == fresh, what='the fresh title screen and modes')
                s.press('Escape')
                self.assertEqual(s.wait_for_exit(), 0)

    def test_when_dosbox_cannot_run_it_is_said_and_a_key_awaited(self):
        cases = [
            ('QX_DOSBOX naming a missing program', {'QX_DOSBOX': '/nonexistent/dosbox'},
             'DOS programs run in DOSBox, but "/nonexistent/dosbox" cannot be started:'
             ' install the dosbox package or set QX_DOSBOX'),
            # Not started at all: SDL would draw text art into the log unseen.
            ('no window system', {'DISPLAY': '', 'WAYLAND_DISPLAY': '', 'SDL_VIDEODRIVER': ''},
             'DOSBox needs a window: set DISPLAY, or SDL_VIDEODRIVER for another video driver'),
        ]
        for what, env, message in cases:
            with self.subTest(what), self.session('qx-menu', env=env) as s:
                s.wait_for_text(TITLE)
                fresh = self.state(s)
                s.press('Enter')
                rows = [r.rstrip() for r in s.wait_for_text('Press any key to continue')]
                said = rows.index('Press any key to continue . . .')
                self.assertEqual(rows[0], 'Running Quarrix')
                self.assertEqual(''.join(rows[1:said]), message)
                self.assertEqual([r for r in rows[said + 1:] if r], [])
                time.sleep(0.3)
                self.assertNotIn(TITLE, '\n'.join(s.rows()), 'it waits')
                s.press('x')
                s.wait_until(lambda: self.state(s) == fresh, what='the fresh title screen and modes')
                self.assertEqual(sorted(os.listdir(s.disk)), ['QUARRX', 'README.DOC'])
                self.assertEqual(os.listdir(s.drive_c), [])
                self.assertFalse((s.root / 'home' / '.dosbox').exists(), 'DOSBox never ran')

    def test_after_an_install_the_games_desktop_entry_validates_and_plays_it_in_dosbox(self):
        validate = shutil.which('desktop-file-validate')
        if not validate:
            self.skipTest('desktop-file-validate (desktop-file-utils) is not installed')
        with self.session('qx-menu') as s:
            rows = self.install_from_the_menu(s)
            self.assertEqual(rows[8:14], ['Install complete.', 'To run; change to the directory by typing:',
                                          'C:', 'CD \\QUARRX', 'To run the game, type:', 'QUARRX'])
            entry = s.root / 'home' / 'applications' / 'org.example.quarrix_loader.game.desktop'
            checked = subprocess.run([validate, str(entry)], capture_output=True, text=True)
            self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ''))

            # Started as a desktop starts it: the Exec line split by its own
            # rules, in the entry's Path, with no terminal.
            lines = entry.read_text().splitlines()
            self.assertEqual(lines[0], '[Desktop Entry]')
            fields = dict(line.split('=', 1) for line in lines[1:])
            self.assertEqual(fields['Terminal'], 'false')
            game_dir = s.drive_c / 'QUARRX'
            self.assertEqual(Path(fields['Path']), game_dir)
            argv = [word.replace('%%', '%') for word in shlex.split(desktop_value(fields['Exec']))]
            self.assertEqual(argv[1:], ['QUARRX'])
            (game_dir / 'GO').touch()
            env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': str(s.root / 'home'),
                   'XDG_DATA_HOME': str(s.root / 'home'), 'QX_DRIVE_C': str(s.drive_c),
                   'SDL_VIDEODRIVER': 'dummy', 'SDL_AUDIODRIVER': 'dummy'}
            ran = subprocess.run(argv, cwd=fields['Path'], env=env, stdin=subprocess.DEVNULL,
                                 capture_output=True, text=True, timeout=60, start_new_session=True)
            self.assertEqual((ran.returncode, ran.stderr), (0, ''))
            self.assertEqual((game_dir / 'CURRENT.TXT').read_bytes(), b'', 'it ran in its directory')
            self.assertEqual((s.drive_c / 'ONC.TXT').read_bytes(), b'on C')
            log = (s.root / 'home' / '.local' / 'state' / 'quarrix' / 'dosbox.log').read_text()
            self.assertIn('DOSBox version', log)

    def test_typed_at_qx_dos_the_installs_closing_lines_play_the_installed_copy(self):
        missing = x_session.missing_programs()
        if missing:
            self.skipTest('not installed: ' + ', '.join(missing))
        with self.session('qx-menu') as s:
            rows = self.install_from_the_menu(s)
            said = rows[rows.index('To run; change to the directory by typing:') + 1:
                        rows.index('To run the game, type:')] + [rows[rows.index('To run the game, type:') + 1]]
            self.assertEqual(said, ['C:', 'CD \\QUARRX', 'QUARRX'])
            game_dir = s.drive_c / 'QUARRX'
            (game_dir / 'GO').touch()
            with x_session.XServer('800x600x24') as x:
                env = x.env()
                env.update({'HOME': str(s.root / 'home'), 'XDG_DATA_HOME': str(s.root / 'home'),
                            'XDG_STATE_HOME': '', 'QX_DRIVE_C': str(s.drive_c), 'SDL_AUDIODRIVER': 'dummy'})
                env.pop('SDL_VIDEODRIVER', None)
                # From a folder no drive holds: the prompt is at C:'s root.
                dos = subprocess.Popen([str(Path(ts.BUILD) / 'qx-dos')], cwd=str(s.root), env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True, start_new_session=True)
                try:
                    window = x_session.wait_until(
                        lambda: x.xdotool('search', '--class', 'dosbox').split(), 30, "DOSBox's window")[0]
                    time.sleep(1)  # the prompt comes after the window
                    for line in said:
                        x.xdotool('windowfocus', '--sync', window, 'type', '--delay', '80', line)
                        x.xdotool('windowfocus', '--sync', window, 'key', 'Return')
                    x_session.wait_until(lambda: (game_dir / 'CURRENT.TXT').exists(), 30,
                                         'the installed copy run in its directory')
                    self.assertEqual((s.drive_c / 'ONC.TXT').read_bytes(), b'on C')
                    x.xdotool('windowfocus', '--sync', window, 'type', '--delay', '80', 'exit')
                    x.xdotool('windowfocus', '--sync', window, 'key', 'Return')
                    out, err = dos.communicate(timeout=30)
                finally:
                    x_session.stop(dos)
                self.assertEqual((dos.returncode, err), (0, ''))
                self.assertEqual(out, '', "DOSBox's own lines go to its log")


if __name__ == '__main__':
    why = cannot_run()
    if why:
        print('skipped: ' + why)
        sys.exit(ts.SKIP)
    # The tmux server passes its environment on: SDL must choose its driver
    # by the session's own settings.
    os.environ.pop('SDL_VIDEODRIVER', None)
    ts.main()
