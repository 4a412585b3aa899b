"""The Debian package of a build, as CI checks it: cpack makes it (with a
umask of 002), lintian's pedantic report has nothing but the one tag a first
upload without a bug to close gets, its control fields are what a packager
expects, and unpacked into a scratch root it holds a tree that works.

    tests/install/check_package.py --build build-release --source .
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import installed_tree as it

COPYRIGHT_FORMAT = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'


def run(*argv, **options):
    return subprocess.run(list(argv), capture_output=True, text=True, timeout=600, **options)


class PackageTest(it.InstalledTreeChecks, unittest.TestCase):
    build = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix='qx-package-'))
        umask = os.umask(0o002)
        try:
            made = run('cpack', '-G', 'DEB', '--config', str(Path(cls.build) / 'CPackConfig.cmake'),
                       '-B', str(cls.scratch / 'out'))
        finally:
            os.umask(umask)
        if made.returncode != 0:
            raise AssertionError('cpack failed:\n' + made.stdout + made.stderr)
        cls.debs = sorted((cls.scratch / 'out').glob('*.deb'))
        cls.version = it.cmake_cache(cls.build, 'CMAKE_PROJECT_VERSION')
        cls.deb = cls.debs[0] if cls.debs else None
        cls.root = cls.scratch / 'root'
        if cls.deb:
            subprocess.run(['dpkg-deb', '-x', str(cls.deb), str(cls.root)], check=True)
        cls.tree = it.Tree(cls.root / 'usr', 'games', cls.version, named='/usr')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def field(self, name):
        return run('dpkg-deb', '--field', str(self.deb), name).stdout.rstrip('\n')

    def test_one_package_named_as_debian_names_it(self):
        arch = run('dpkg', '--print-architecture').stdout.strip()
        self.assertEqual([d.name for d in self.debs],
                         ['%s_%s-1_%s.deb' % (it.PACKAGE, self.version, arch)])

    def installed_modes(self):
        """The modes as the package holds them (dpkg-deb -c), not as an extraction left them."""
        modes = {}
        for line in run('dpkg-deb', '-c', str(self.deb)).stdout.splitlines():
            perms, path = line.split()[0], line.split(None, 5)[5]
            bits = sum(1 << (8 - i) for i, c in enumerate(perms[1:10]) if c != '-')
            relative = os.path.relpath(path.rstrip('/'), './usr')
            if relative != '.':
                modes[relative] = (perms[0] == 'd', bits)
        return modes

    def test_lintian_reports_nothing_but_the_first_upload(self):
        report = run('lintian', '--display-info', '--pedantic', '--display-experimental', str(self.deb))
        print('\nlintian %s:\n%s%s' % (self.deb.name, report.stdout, report.stderr), file=sys.stderr)
        tags = [l for l in report.stdout.splitlines() if re.match(r'[EWIPX]: ', l)]
        self.assertEqual([t for t in tags if ' initial-upload-closes-no-bugs ' not in t], [])

    def test_control_fields(self):
        self.assertEqual(self.field('Package'), it.PACKAGE)
        self.assertEqual(self.field('Version'), self.version + '-1')
        self.assertEqual(self.field('Section'), 'games')
        self.assertEqual(self.field('Priority'), 'optional')
        self.assertEqual(self.field('Maintainer'), it.cmake_cache(self.build, 'QX_PACKAGE_MAINTAINER'))
        # From the programs' shared libraries, not written by hand; the window's
        # and the sound device's (the SDL module's) are only recommended.
        depends = self.field('Depends')
        self.assertRegex(depends, r'\blibc6 \(>= [0-9.]+\)')
        self.assertRegex(depends, r'\blib(ncursesw|tinfo)6\b')
        self.assertRegex(depends, r'\blibssl3 \(>= [0-9.]+\)')  # libcrypto, opened for images
        # Opened by the pager when first needed: expressions, compressed input.
        for opened in ('libpcre2-8-0', 'zlib1g', 'liblzma5', 'libzstd1', 'libbz2-1.0'):
            self.assertRegex(depends, r'(^|, )' + re.escape(opened) + r'\b')
        self.assertNotRegex(depends, r'(?i)sdl|\blibgl|\blibegl')
        recommends = self.field('Recommends')
        self.assertRegex(recommends, r'(^|, )libsdl2-[0-9.]+-0 \(>= [0-9.]+\), ')
        self.assertTrue(recommends.endswith(', dosbox, console-data, mtools'), recommends)
        summary, *extended = self.field('Description').splitlines()
        self.assertTrue(summary and len(summary) <= 80, summary)
        self.assertGreater(len(extended), 2)

    def test_binaries_stripped_without_rpath(self):
        for name in it.PROGRAMS:
            binary = str(self.tree.program(name))
            described = run('file', '-b', binary).stdout
            self.assertIn('ELF', described)
            self.assertRegex(described, r'\bstripped\b')
            self.assertNotIn('not stripped', described)
            dynamic = run('readelf', '-d', binary).stdout
            self.assertNotRegex(dynamic, r'\((RPATH|RUNPATH)\)')

    def test_copyright_and_changelog(self):
        copyright = (self.tree.docdir / 'copyright').read_text()
        self.assertEqual(copyright.splitlines()[0], COPYRIGHT_FORMAT)
        self.assertRegex(copyright, r'(?m)^Files: \*\nCopyright: .+\nLicense: Expat$')
        with gzip.open(self.tree.docdir / 'changelog.Debian.gz', 'rt') as f:
            first = f.readline()
        self.assertTrue(first.startswith('%s (%s-1) ' % (it.PACKAGE, self.version)), first)
        # The licence is in copyright, where Debian looks for it.
        self.assertEqual(sorted(p.name for p in self.tree.docdir.iterdir()),
                         ['README.md', 'changelog.Debian.gz', 'copyright'])

    def test_nothing_outside_usr(self):
        self.assertEqual([p.name for p in self.root.iterdir()], ['usr'])
        self.assertFalse((self.root / 'usr' / 'bin').exists())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', required=True)
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    PackageTest.build, PackageTest.source = args.build, args.source
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
