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
# page; neither is the host having no mandoc.db, nor an .Os that names this
# project (mandoc would have it empty, for the system the page is read on).
# Every other message is.
ACCEPTED_LINT = re.compile(r'STYLE: referenced manual not found: Xr |outdated mandoc\.db lacks |'
                           r'STYLE: operating system explicitly specified: Os Quarrix Loader ')


def cmake_cache(build, name):
    """A value from the build's CMakeCache.txt."""
    for line in (Path(build) / 'CMakeCache.txt').read_text().splitlines():
        key, _, value = line.partition('=')
        if key.split(':')[0] == name:
            return value
    raise KeyError(name)


DESKTOP_ID = 'org.example.quarrix_loader'
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


class Tree:
    """An installed tree: prefix is what /usr would be, bindir relative to it;
    named is the prefix its files name (the package's /usr), default prefix."""

    def __init__(self, prefix, bindir, version, named=None):
        self.prefix, self.bindir, self.version = Path(prefix), bindir, version
        self.named = Path(named or prefix)

    def program(self, name):
        return self.prefix / self.bindir / name

    def man_page(self, name):
        return self.prefix / 'share' / 'man' / 'man6' / (name + '.6.gz')

    def desktop_entry(self, name=DESKTOP_ID):
        return self.prefix / 'share' / 'applications' / (name + '.desktop')

    @property
    def metainfo(self):
        return self.prefix / 'share' / 'metainfo' / (DESKTOP_ID + '.metainfo.xml')

    def icon(self, size):
        return self.prefix / 'share' / 'icons' / 'hicolor' / ('%dx%d' % (size, size)) / 'apps' / (DESKTOP_ID + '.png')

    @property
    def docdir(self):
        return self.prefix / 'share' / 'doc' / PACKAGE

    @property
    def disk(self):
        return self.prefix / 'share' / PACKAGE / 'disk'

    def named_path(self, path):
        """Where path of this tree is once installed: the name its files use for it."""
        return self.named / Path(path).relative_to(self.prefix)


def desktop_keys(entry):
    """The [Desktop Entry] group's keys of a desktop entry file."""
    keys, group = {}, None
    for line in Path(entry).read_text().splitlines():
        if line.startswith('['):
            group = line
        elif group == '[Desktop Entry]' and '=' in line and not line.startswith('#'):
            key, _, value = line.partition('=')
            keys[key] = value
    return keys


class InstalledTreeChecks:
    tree = None  # set by the test class
    source = None

    def installed_modes(self):
        """{path relative to the root: (is a directory, permission bits)}, from the test class."""
        raise NotImplementedError

    def test_programs_run_and_tell_the_version(self):
        for name in PROGRAMS:
            self.assertTrue(os.access(self.tree.program(name), os.X_OK), name)
        done = subprocess.run([str(self.tree.program('vyk')), '--version'], capture_output=True,
                              text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[0], 'vyk (Quarrix Loader) %s' % self.tree.version)
        self.assertEqual(done.stderr, '')
        # The help sends the reader to the page as it is installed: section 6.
        for name in PROGRAMS:
            helped = subprocess.run([str(self.tree.program(name)), '--help'], capture_output=True, text=True,
                                    timeout=30)
            self.assertEqual(helped.returncode, 0, name)
            self.assertIn('See %s(6) ' % name, helped.stdout)

    def test_the_window_finds_its_module(self):
        # No display: the module loads and the window itself says why it cannot open.
        env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'QX_CONSOLE': 'window', 'DISPLAY': ':987654',
               'QX_SOUND': 'off',
               # What SDL's libraries keep till exit, in the sanitizer build.
               'LSAN_OPTIONS': 'suppressions=%s' % (Path(self.source).resolve() / 'tests/e2e/lsan_window.supp')}
        done = subprocess.run([str(self.tree.program('vyk')), str(self.tree.disk / 'README.DOC')], env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertIn('cannot open a window', done.stderr)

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
            self.assertTrue(done.stdout.startswith('# size 80 25\n# screen\n'), done.stdout[:200])
            self.assertIn('Quarrix Loader, exitted.', done.stdout)

    def shown_and_linted(self, name):
        """The page of name as man shows it, after checking that it renders and
        lints clean, as a games page with the usual sections."""
        page = self.tree.man_page(name)
        with gzip.open(page, 'rb') as f:
            self.assertIn(b'.Dt %s 6' % name.upper().encode(), f.read())
        # The page reads the same whatever the locale: a character that only
        # some locales can show would be a warning and a gap in the others.
        for locale in ('C', 'C.UTF-8'):
            env = dict(os.environ, MANWIDTH='80', LC_ALL=locale, MANPAGER='cat', PAGER='cat')
            shown = subprocess.run(['man', '-l', str(page)], capture_output=True, text=True,
                                   env=env, timeout=60)
            self.assertEqual((shown.returncode, shown.stderr), (0, ''), '%s in %s' % (name, locale))
        lines = shown.stdout.strip('\n').splitlines()
        # Games' pages in section 6, the project and its version at the foot.
        self.assertRegex(lines[0], r'^%s\(6\) +Games Manual +%s\(6\)$' % ((re.escape(name.upper()),) * 2))
        self.assertRegex(lines[-1], r'^Quarrix Loader %s +' % re.escape(self.tree.version))
        for heading in ('NAME', 'SYNOPSIS', 'DESCRIPTION', 'ENVIRONMENT', 'EXIT STATUS',
                        'EXAMPLES', 'SEE ALSO'):
            self.assertRegex(shown.stdout, r'(?m)^%s$' % heading, name)
        lint = subprocess.run(['mandoc', '-Tlint', str(page)], capture_output=True,
                              text=True, timeout=60)
        found = [line for line in (lint.stdout + lint.stderr).splitlines()
                 if not ACCEPTED_LINT.search(line)]
        self.assertEqual(found, [], name)
        self.assertIn(lint.returncode, (0, 1), lint.stderr)  # 1: the Xr notes above only
        warned = subprocess.run(['mandoc', '-Tlint', '-W', 'warning', str(page)], capture_output=True,
                                text=True, timeout=60)
        self.assertEqual((warned.returncode, warned.stdout + warned.stderr), (0, ''), name)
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

    def test_pages_name_the_installed_demo_disk(self):
        disk = str(self.tree.named_path(self.tree.disk))
        for name in PROGRAMS:
            with gzip.open(self.tree.man_page(name), 'rt') as f:
                text = f.read()
            if name in CONSOLE_PROGRAMS:  # qx-dos's page has no disk to name
                self.assertIn('.It Pa ' + disk, text, name)
            self.assertNotIn('@', text.replace('\\(at', ''), name)  # no template left unfilled
            if disk != '/usr/share/' + PACKAGE + '/disk':
                self.assertNotIn('/usr/share/' + PACKAGE, text, name)

    def test_modes_are_debians_whatever_the_umask(self):
        programs = {str(Path(self.tree.bindir) / name) for name in PROGRAMS}
        wrong = {}
        for path, (directory, mode) in self.installed_modes().items():
            want = 0o755 if directory or path in programs else 0o644
            if mode != want:
                wrong[path] = oct(mode)
        self.assertEqual(wrong, {})

    def test_desktop_entries_start_the_loader_of_this_tree(self):
        menu = self.tree.named_path(self.tree.program('qx-menu'))
        disk = self.tree.named_path(self.tree.disk)
        shown, opens = desktop_keys(self.tree.desktop_entry()), desktop_keys(self.tree.desktop_entry(DESKTOP_ID + '.disk'))
        quote = lambda p: '"%s"' % p if ' ' in str(p) else str(p)
        self.assertEqual(shown['Exec'], '%s %s' % (quote(menu), quote(disk)))
        self.assertEqual((shown['Categories'], shown['Terminal'], shown.get('NoDisplay')), ('Game;', 'false', None))
        # Open With offers it for disk images; the menu lists only the first.
        self.assertEqual(opens['Exec'], '%s %%f' % quote(menu))
        self.assertEqual((opens['NoDisplay'], opens['Terminal']), ('true', 'false'))
        self.assertIn('application/x-raw-disk-image;', opens['MimeType'])
        for entry in (self.tree.desktop_entry(), self.tree.desktop_entry(DESKTOP_ID + '.disk')):
            checked = subprocess.run(['desktop-file-validate', str(entry)], capture_output=True, text=True,
                                     timeout=60)
            self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ''), entry.name)

    def test_metainfo_validates_and_tells_this_version(self):
        checked = subprocess.run(['appstreamcli', 'validate', '--no-net', '--pedantic', str(self.tree.metainfo)],
                                 capture_output=True, text=True, timeout=60)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertNotRegex(checked.stdout, r'(?m)^[EWIP]: ')
        text = self.tree.metainfo.read_text()
        self.assertIn('<launchable type="desktop-id">%s.desktop</launchable>' % DESKTOP_ID, text)
        self.assertRegex(text, r'<release version="%s" ' % re.escape(self.tree.version))

    def test_icons_at_each_size(self):
        for size in ICON_SIZES:
            described = subprocess.run(['file', '-b', str(self.tree.icon(size))], capture_output=True,
                                       text=True, timeout=60).stdout
            self.assertIn('PNG image data, %d x %d, 8-bit/color RGBA' % (size, size), described)

    def test_docs_and_the_demo_disk(self):
        source = Path(self.source)
        self.assertEqual((self.tree.docdir / 'README.md').read_bytes(), (source / 'README.md').read_bytes())
        for name in ('README.DOC', 'QUARRX/QUARRX.EXE'):
            self.assertEqual((self.tree.disk / name).read_bytes(),
                             (source / 'disk' / name).read_bytes(), name)
