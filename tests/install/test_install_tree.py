"""`cmake --install` into a temporary prefix gives a tree that works: the
programs run, the manual pages render and name the prefix, the desktop entries
validate, the docs and the demo disk are there, in Debian's modes although
the install runs with a umask of 002 (and the prefix has a blank in it)."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import installed_tree as it


class InstallTreeTest(it.InstalledTreeChecks, unittest.TestCase):
    build = None

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix='qx install ')
        umask = os.umask(0o002)
        try:
            subprocess.run(['cmake', '--install', cls.build, '--prefix', cls.prefix], check=True,
                           stdout=subprocess.DEVNULL, timeout=120)
        finally:
            os.umask(umask)
        cls.tree = it.Tree(cls.prefix, it.cmake_cache(cls.build, 'CMAKE_INSTALL_BINDIR'),
                           it.cmake_cache(cls.build, 'CMAKE_PROJECT_VERSION'))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def installed_modes(self):
        modes = {}
        for top, dirs, files in os.walk(self.prefix):
            for name in dirs + files:
                path = os.path.join(top, name)
                modes[os.path.relpath(path, self.prefix)] = (name in dirs, os.lstat(path).st_mode & 0o7777)
        return modes

    def test_only_the_package_carries_debian_files(self):
        self.assertEqual(sorted(p.name for p in self.tree.docdir.iterdir()), ['LICENSE', 'README.md'])
        self.assertEqual((self.tree.docdir / 'LICENSE').read_bytes(), (Path(self.source) / 'LICENSE').read_bytes())
        self.assertFalse((self.tree.prefix / 'share' / 'lintian').exists())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--build', required=True)
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    for tool in ('man', 'mandoc', 'desktop-file-validate', 'appstreamcli', 'file'):
        if not shutil.which(tool):
            print('skipped: %s is not installed' % tool)
            sys.exit(77)
    InstallTreeTest.build, InstallTreeTest.source = args.build, args.source
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
