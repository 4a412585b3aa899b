"""`cmake --install` into a temporary prefix gives a tree that works: the
programs run, the manual pages render, the docs and the demo disk are there."""

import argparse
import shutil
import subprocess
import sys
import tempfile
import unittest

import installed_tree as it


class InstallTreeTest(it.InstalledTreeChecks, unittest.TestCase):
    build = None

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix='qx-install-')
        subprocess.run(['cmake', '--install', cls.build, '--prefix', cls.prefix], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        cls.tree = it.Tree(cls.prefix, it.cmake_cache(cls.build, 'CMAKE_INSTALL_BINDIR'),
                           it.cmake_cache(cls.build, 'CMAKE_PROJECT_VERSION'))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def test_only_the_package_carries_debian_files(self):
        self.assertEqual(sorted(p.name for p in self.tree.docdir.iterdir()), ['LICENSE', 'README.md'])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--build', required=True)
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    for tool in ('man', 'mandoc'):
        if not shutil.which(tool):
            print('skipped: %s is not installed' % tool)
            sys.exit(77)
    InstallTreeTest.build, InstallTreeTest.source = args.build, args.source
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
