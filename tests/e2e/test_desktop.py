"""The desktop entries of a tree that `cmake --install` made (under a prefix
with a blank in it), started as a desktop starts them: their Exec line read as
the Desktop Entry format reads it, run with no terminal, from the home
folder. The menu's entry opens the loader's window on the installed demo
disk; the Open With entry opens it on the disk image it is given (a FAT12
floppy made with mtools, as test_image makes it); after Esc the last screen
stays until a key.

A failure that ends a program started so (a file that is no disk image, a
font that cannot be read, no DOSBox for the game's entry) shows its line in a
window until a key; the same commands run from a shell script in a terminal,
their output in files, open no window.

Run by CTest with --build DIR --source DIR; exits 77 (skipped) when Xvfb,
xdotool, import or the console font is missing.
"""

import argparse
import os
import pty
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'install'))

import installed_tree  # noqa: E402
import terminal_session  # noqa: E402
import test_image  # noqa: E402
import test_window as tw  # noqa: E402
import x_session  # noqa: E402

SKIP = 77
TITLE = '-=[ Quarrix ]=-'.encode('cp437')
ESCAPES = {'s': ' ', 'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}


def exec_argv(value, file=None):
    """The command line of an Exec value: the key's escapes undone, then its
    arguments split, quoted ones unquoted, %f given file (or dropped), %% a %."""
    unescaped, i = '', 0
    while i < len(value):
        if value[i] == '\\' and i + 1 < len(value) and value[i + 1] in ESCAPES:
            unescaped += ESCAPES[value[i + 1]]
            i += 2
        else:
            unescaped += value[i]
            i += 1
    argv, arg, quoted, i = [], None, False, 0
    while i < len(unescaped):
        c = unescaped[i]
        if quoted:
            if c == '\\' and unescaped[i + 1:i + 2] in ('"', '`', '$', '\\'):
                arg += unescaped[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                arg += c
        elif c == '"':
            quoted, arg = True, arg or ''
        elif c == ' ':
            if arg is not None:
                argv.append(arg)
            arg = None
        else:
            arg = (arg or '') + c
        i += 1
    if arg is not None:
        argv.append(arg)
    codes = {'%f': [str(file)] if file else []}
    return [expanded for a in argv for expanded in codes.get(a, [a.replace('%%', '%')])]


class ExecLineTest(unittest.TestCase):
    def test_the_reading_of_exec_lines(self):
        for value, file, argv in (
                ('/usr/games/qx-menu /usr/share/quarrix-loader/disk', None,
                 ['/usr/games/qx-menu', '/usr/share/quarrix-loader/disk']),
                ('"/opt/my games/qx-menu" %f', '/x/a b.img', ['/opt/my games/qx-menu', '/x/a b.img']),
                ('qx-menu %f', None, ['qx-menu']),
                (r'"/a/\\$x\\"y\\`z\\\\w" /b/100%%', None, ['/a/$x"y`z\\w', '/b/100%'])):
            self.assertEqual(exec_argv(value, file), argv)


class InstalledTreeTest(unittest.TestCase):
    """The build installed under a prefix of its own, as self.tree."""

    @classmethod
    def setUpClass(cls):
        cls.font = tw.load_font()
        cls.prefix = Path(tempfile.mkdtemp(prefix='qx desktop '))
        subprocess.run(['cmake', '--install', str(tw.BUILD), '--prefix', str(cls.prefix)], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        bindir = installed_tree.cmake_cache(tw.BUILD, 'CMAKE_INSTALL_BINDIR')
        cls.tree = installed_tree.Tree(cls.prefix, bindir, None)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)


class DesktopEntryTest(InstalledTreeTest):
    def start(self, x, entry, file=None):
        argv = exec_argv(installed_tree.desktop_keys(entry)['Exec'], file)
        s = tw.WindowSession(x, 'qx-menu', argv=argv)
        self.addCleanup(s.close)
        return s

    def read_the_readme_and_leave(self, s):
        """Title screen, the README in the viewer, back, and Esc: the last screen stays till a key."""
        tw.poll('the title screen', lambda: tw.Picture(s.shot(), self.font).text_matches(33, 2, TITLE, 15, 1))
        s.press('Down', 'Return')
        first = (self.tree.disk / 'README.DOC').read_bytes().split(b'\r\n')[0][:80].rstrip()
        # The viewer's text starts at row 2, in white on black.
        tw.poll('README.DOC in the viewer',
                lambda: tw.Picture(s.shot(), self.font).text_matches(1, 2, first, 15, 0))
        s.press('Escape')
        tw.poll('the menu again', lambda: tw.Picture(s.shot(), self.font).text_matches(33, 2, TITLE, 15, 1))
        self.assertEqual(tw.leave(s, self.font), 0, s.proc.stderr.read().decode())

    def test_the_menu_entry_opens_the_window_on_the_installed_demo_disk(self):
        with tw.display() as x:
            s = self.start(x, self.tree.desktop_entry())
            self.assertEqual(s.proc.args[1:], [str(self.tree.disk)])
            # The desktop's dock knows the window as the entry's by its class.
            wm_class = installed_tree.desktop_keys(self.tree.desktop_entry())['StartupWMClass']
            self.assertIn('"%s"' % wm_class, s.x('xprop', '-id', s.window, 'WM_CLASS').stdout.decode())
            self.read_the_readme_and_leave(s)

    def test_open_with_opens_the_window_on_the_disk_image(self):
        if test_image.cannot_run():
            self.skipTest(test_image.cannot_run())
        with tw.display() as x, tempfile.TemporaryDirectory(prefix='qx image ') as scratch:
            image = Path(scratch) / 'QUARRIX DISK 1.img'
            test_image.make_image(str(image), self.tree.disk / 'QUARRX' / 'QUARRX.EXE')
            s = self.start(x, self.tree.desktop_entry(installed_tree.DESKTOP_ID + '.disk'), image)
            self.assertEqual(s.proc.args[1:], [str(image)])
            self.read_the_readme_and_leave(s)


class FailureInTheWindowTest(InstalledTreeTest):
    """Each failure as started from a desktop: what starts it (an entry and
    the file it is given, or the game's command line), the environment, the
    line's start, and the status."""

    def setUp(self):
        if test_image.cannot_run():
            self.skipTest(test_image.cannot_run())

    def cases(self, scratch):
        text, noise = Path(scratch) / 'notes.img', Path(scratch) / 'noise.img'
        text.write_text('Only some notes, named as a disk image.\n')
        noise.write_bytes(bytes((i * 7919 + 13) % 251 for i in range(4096)))
        # A hard disk's image: FAT, but more than DOSBox mounts as a floppy.
        hard_disk = Path(scratch) / 'hard disk.img'
        subprocess.run(['mformat', '-C', '-t', '40', '-h', '16', '-n', '64', '-i', str(hard_disk), '::'],
                       check=True, env=test_image.MTOOLS_ENV, stdin=subprocess.DEVNULL)
        disk_entry = self.tree.desktop_entry(installed_tree.DESKTOP_ID + '.disk')
        menu = exec_argv(installed_tree.desktop_keys(self.tree.desktop_entry())['Exec'])
        game = [str(self.tree.program('qx-dos')), 'QUARRX']
        # The game where the prompt opens, so that only DOSBox is missing.
        drive_c = Path(scratch) / 'drive c'
        drive_c.mkdir(exist_ok=True)
        shutil.copy(self.tree.disk / 'QUARRX' / 'QUARRX.EXE', drive_c / 'QUARRX.EXE')
        return [
            ('a text file as an image', exec_argv(installed_tree.desktop_keys(disk_entry)['Exec'], text), {},
             'qx-menu: %s: not a FAT floppy image' % text, 1),
            ('random bytes as an image', exec_argv(installed_tree.desktop_keys(disk_entry)['Exec'], noise), {},
             'qx-menu: %s: not a FAT floppy image' % noise, 1),
            ('a hard disk\'s image', exec_argv(installed_tree.desktop_keys(disk_entry)['Exec'], hard_disk), {},
             'qx-menu: %s: larger than a floppy' % hard_disk, 1),
            ('a font that is not there', menu, {'QX_FONT': str(Path(scratch) / 'none.psf')},
             'qx-menu: cannot read the font %s' % (Path(scratch) / 'none.psf'), 2),
            ('the game without DOSBox', game, {'QX_DOSBOX': str(Path(scratch) / 'no-dosbox'),
                                         'QX_DRIVE_C': str(drive_c)},
             'qx-dos: DOS programs run in DOSBox, but', 1),
        ]

    def test_each_failure_shows_its_line_in_a_window_until_a_key(self):
        with tw.display() as x, tempfile.TemporaryDirectory(prefix='qx failure ') as scratch:
            for what, argv, env, line, status in self.cases(scratch):
                with self.subTest(what):
                    s = tw.WindowSession(x, Path(argv[0]).name, env=env, argv=argv)
                    self.addCleanup(s.close)
                    shown = line.encode()
                    # As DOS wrote it: from the top left, on to the next row at the edge.
                    rows = [shown[i:i + 80] for i in range(0, len(shown), 80)]
                    tw.poll('the line in the window', lambda: all(
                        tw.Picture(s.shot(), self.font).text_matches(1, 1 + i, r, 7, 0) for i, r in enumerate(rows)))
                    time.sleep(0.3)
                    self.assertIsNone(s.proc.poll(), 'the window closed before a key')
                    s.press('space')
                    self.assertEqual(s.proc.wait(timeout=tw.TIMEOUT), status)
                    err = s.proc.stderr.read().decode()
                    self.assertTrue(err.startswith(line) and err.count('\n') == 1, err)

    def test_from_a_script_in_a_terminal_with_the_output_in_files_no_window_comes(self):
        with tw.display() as x, tempfile.TemporaryDirectory(prefix='qx script ') as scratch:
            # The menu on the demo disk too, where nothing fails: no console to run on.
            menu = exec_argv(installed_tree.desktop_keys(self.tree.desktop_entry())['Exec'])
            cases = self.cases(scratch) + [('the menu', menu, {}, '', 2)]
            script = ''.join('%s %s >%s/out.%d 2>%s/err.%d; echo $? >%s/status.%d\n' % (
                ' '.join('%s=%s' % (k, shlex.quote(v)) for k, v in env.items()),
                ' '.join(shlex.quote(a) for a in argv), shlex.quote(scratch), n, shlex.quote(scratch), n,
                shlex.quote(scratch), n) for n, (_, argv, env, _, _) in enumerate(cases))
            (Path(scratch) / 'run.sh').write_text(script)
            environment = {k: v for k, v in x.env().items() if k not in ('QX_CONSOLE', 'QX_KEYS', 'QX_FONT')}
            environment.update({'QX_SOUND': 'off', 'HOME': scratch, 'XDG_DATA_HOME': scratch + '/data'})
            pid, fd = pty.fork()  # the script's own terminal, as from a shell
            if pid == 0:
                os.chdir(scratch)
                os.execve('/bin/sh', ['sh', 'run.sh'], environment)
            deadline = time.monotonic() + tw.TIMEOUT
            try:
                while os.waitpid(pid, os.WNOHANG) == (0, 0):
                    if time.monotonic() > deadline:
                        os.kill(pid, signal.SIGKILL)
                        self.fail('the script waits: a window came up')
                    if select.select([fd], [], [], 0.1)[0]:
                        try:
                            os.read(fd, 4096)
                        except OSError:
                            time.sleep(0.05)
            finally:
                os.close(fd)
            # The font is never read: with no window chosen, the menu's line is
            # that standard output is no terminal.
            for n, (what, _, _, _, status) in enumerate(cases):
                self.assertEqual((Path(scratch) / ('status.%d' % n)).read_text().strip(), str(status), what)
                self.assertEqual((Path(scratch) / ('err.%d' % n)).read_text().count('\n'), 1, what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', type=Path, required=True)
    parser.add_argument('--source', type=Path, required=True)
    args, rest = parser.parse_known_args()
    tw.configure(args.build, args.source)
    terminal_session.SOURCE = tw.SOURCE
    missing = x_session.missing_programs(screenshots=True) + [t for t in ('xwininfo', 'xprop') if not shutil.which(t)]
    if missing or not tw.FONT.exists():
        print('skipped: missing ' + ', '.join(missing or [str(tw.FONT)]))
        sys.exit(SKIP)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == '__main__':
    main()
