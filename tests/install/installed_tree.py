"""What an installed Quarrix Loader must hold, wherever it was installed: a
prefix filled by `cmake --install` or a Debian package unpacked into a scratch
root. Each check is a method of a unittest.TestCase mixin over self.tree."""

import gzip
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

PROGRAMS = ('qx-menu', 'vyk', 'qx-dos')
# The programs that draw the PC's screen, with the console's settings.
CONSOLE_PROGRAMS = ('qx-menu', 'vyk')
PACKAGE = 'quarrix-loader'

# mandoc resolves .Xr only against the host's /usr/share/man, so a page that
# is not installed there (ours, before the package is) is not a fault of the
# page; neither is the host having no mandoc.db. Every other message is.
XR_RESOLUTION = re.compile(r'STYLE: referenced manual not found: Xr |outdated mandoc\.db lacks ')
# A games page names the project and its version in its .Os, on purpose.
OS_NAMED = re.compile(r'STYLE: operating system explicitly specified: Os Quarrix ')


def cmake_cache(build, name):
    """A value from the build's CMakeCache.txt."""
    for line in (Path(build) / 'CMakeCache.txt').read_text().splitlines():
        key, _, value = line.partition('=')
        if key.split(':')[0] == name:
            return value
    raise KeyError(name)


class Tree:
    """An installed tree: prefix is what /usr would be, bindir relative to it."""

    def __init__(self, prefix, bindir, version):
        self.prefix, self.bindir, self.version = Path(prefix), bindir, version

    def program(self, name):
        return self.prefix / self.bindir / name

    def man_page(self, name):
        """The page in section 6, the games', else in section 1."""
        games = self.prefix / 'share' / 'man' / 'man6' / (name + '.6.gz')
        return games if games.exists() else self.prefix / 'share' / 'man' / 'man1' / (name + '.1.gz')

    @property
    def docdir(self):
        return self.prefix / 'share' / 'doc' / PACKAGE

    @property
    def disk(self):
        return self.prefix / 'share' / PACKAGE / 'disk'


class InstalledTreeChecks:
    tree = None  # set by the test class
    source = None

    def test_programs_run_and_tell_the_version(self):
        for name in PROGRAMS:
            self.assertTrue(os.access(self.tree.program(name), os.X_OK), name)
        done = subprocess.run([str(self.tree.program('vyk')), '--version'], capture_output=True,
                              text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[0], 'vyk (Quarrix Loader) %s' % self.tree.version)
        self.assertEqual(done.stderr, '')

    def test_a_headless_session_on_the_installed_disk(self):
        # The menu, its viewer on the disk's README.DOC, back, and Esc.
        with tempfile.TemporaryDirectory() as scratch:
            disk = Path(scratch) / 'disk'
            shutil.copytree(self.tree.disk, disk, symlinks=True)
            keys = Path(scratch) / 'keys'
            keys.write_text('Down Enter End q Esc\n')
            env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': scratch,
                   'XDG_DATA_HOME': scratch, 'XDG_STATE_HOME': scratch, 'QX_KEYS': str(keys)}
            done = subprocess.run([str(self.tree.program('qx-menu'))], cwd=disk, env=env,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual((done.returncode, done.stderr), (0, ''))
            self.assertTrue(done.stdout.startswith('# screen\n'), done.stdout[:200])
            self.assertIn('Quarrix Loader, exitted.', done.stdout)

    def shown_and_linted(self, name):
        """The page of name as man shows it, after checking that it renders and
        lints clean and has the usual sections."""
        page = self.tree.man_page(name)
        section = page.suffixes[0][1:]
        with gzip.open(page, 'rb') as f:
            self.assertIn(b'.Dt %s %s' % (name.upper().encode(), section.encode()), f.read())
        env = dict(os.environ, MANWIDTH='80', LC_ALL='C.UTF-8', MANPAGER='cat', PAGER='cat')
        shown = subprocess.run(['man', '-l', str(page)], capture_output=True, text=True,
                               env=env, timeout=60)
        self.assertEqual((shown.returncode, shown.stderr), (0, ''), name)
        for heading in ('NAME', 'SYNOPSIS', 'DESCRIPTION', 'ENVIRONMENT', 'EXIT STATUS',
                        'EXAMPLES', 'SEE ALSO'):
            self.assertRegex(shown.stdout, r'(?m)^%s$' % heading, name)
        lint = subprocess.run(['mandoc', '-Tlint', str(page)], capture_output=True,
                              text=True, timeout=60)
        found = [line for line in (lint.stdout + lint.stderr).splitlines()
                 if not XR_RESOLUTION.search(line) and not OS_NAMED.search(line)]
        self.assertEqual(found, [], name)
        self.assertIn(lint.returncode, (0, 1), lint.stderr)  # 1: the style notes above only
        return shown.stdout

    def test_man_pages_render_and_lint_clean(self):
        for name in CONSOLE_PROGRAMS:
            shown = self.shown_and_linted(name)
            for setting in ('QX_CONSOLE', 'QX_FONT', 'QX_ASPECT', 'QX_SOUND', 'COLORTERM',
                            'ESCDELAY', 'QX_KEYS', 'QX_SCREEN_OUT', 'QX_SCREEN_RECORD', 'QX_MONO'):
                self.assertRegex(shown, r'(?m)^ +%s\b' % setting, name)

    def test_the_dos_prompt_tells_its_version_and_its_page_the_drives(self):
        done = subprocess.run([str(self.tree.program('qx-dos')), '--version'], capture_output=True,
                              text=True, timeout=30)
        self.assertEqual((done.returncode, done.stderr), (0, ''))
        self.assertEqual(done.stdout.splitlines()[0], 'qx-dos (Quarrix Loader) %s' % self.tree.version)
        shown = self.shown_and_linted('qx-dos')
        self.assertRegex(shown, r'Quarrix Loader %s' % re.escape(self.tree.version))
        for setting in ('QX_DRIVE_X', 'QX_DOSBOX', 'SDL_VIDEODRIVER'):
            self.assertRegex(shown, r'(?m)^ +%s\b' % setting)
        self.assertIn('quarrix/drive_c', shown)
        self.assertIn('CD \\QUARRX', shown)

    def test_the_loader_page_tells_the_drive_and_emulator_settings(self):
        shown = subprocess.run(['man', '-l', str(self.tree.man_page('qx-menu'))],
                               capture_output=True, text=True, timeout=60,
                               env=dict(os.environ, MANWIDTH='80', LC_ALL='C.UTF-8'))
        for setting in ('QX_DRIVE_X', 'COMSPEC', 'QX_DOSBOX'):
            self.assertRegex(shown.stdout, r'(?m)^ +%s\b' % setting)
        self.assertIn('quarrix/dosbox.log', shown.stdout)

    def test_docs_and_the_demo_disk(self):
        source = Path(self.source)
        for name in ('README.md', 'LICENSE'):
            self.assertEqual((self.tree.docdir / name).read_bytes(), (source / name).read_bytes())
        for name in ('README.DOC', 'QUARRX/QUARRX.EXE'):
            self.assertEqual((self.tree.disk / name).read_bytes(),
                             (source / 'disk' / name).read_bytes(), name)
