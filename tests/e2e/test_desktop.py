"""The desktop entries of a tree that `cmake --install` made (under a prefix
with a blank in it), started as a desktop starts them: their Exec line read as
the Desktop Entry format reads it, run with no terminal, from the home
folder. The menu's entry opens the loader's window on the installed demo
disk; the Open With entry opens it on the disk image it is given (a FAT12
floppy made with mtools, as test_image makes it); after Esc the last screen
stays until a key.

Run by CTest with --build DIR --source DIR; exits 77 (skipped) when Xvfb,
xdotool, import or the console font is missing.
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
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


class DesktopEntryTest(unittest.TestCase):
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', type=Path, required=True)
    parser.add_argument('--source', type=Path, required=True)
    args, rest = parser.parse_known_args()
    tw.BUILD, tw.SOURCE = args.build.resolve(), args.source.resolve()
    terminal_session.SOURCE = tw.SOURCE
    cache = tw.BUILD / 'CMakeCache.txt'
    tw.SANITIZED = cache.exists() and 'QX_SANITIZE:BOOL=ON' in cache.read_text()
    missing = x_session.missing_programs(screenshots=True) + [t for t in ('xwininfo', 'xprop') if not shutil.which(t)]
    if missing or not tw.FONT.exists():
        print('skipped: missing ' + ', '.join(missing or [str(tw.FONT)]))
        sys.exit(SKIP)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == '__main__':
    main()
