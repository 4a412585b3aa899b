"""The installer, reached from the menu's third entry, in a real terminal."""

import os
import stat

import terminal_session as ts

TITLE = 'Thank you for buying Quarrix'
PROMPT = '\u2524 Enter path to install to... \u251c'


class InstallTest(ts.TestCase):
    def test_typed_path_installs_both_files_and_ends_with_status_0(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            s.press('Down', 'Down', 'Enter')
            s.wait_for_text(PROMPT)
            self.assertTrue(s.text_at(12, 25, PROMPT), s.row(12))
            self.assertTrue(s.text_at(13, 6, 'C:\\QUARRX' + '_' * 59), s.row(13))
            self.assertEqual(s.cursor(), (15, 13))

            # A path the interpreter would read as syntax is refused and stays.
            s.press('Escape')
            s.type('c:\\ga*mes\\')
            s.press('Enter')
            s.wait_until(lambda: s.text_at(13, 6, 'C:\\GA*MES\\_'), what='the typed path')
            self.assertFalse(s.exited())
            self.assertNotIn('Installing', '\n'.join(s.rows()))

            s.press('Left', 'Left', 'Left', 'Left', 'BSpace', 'Enter')
            self.assertEqual(s.wait_for_exit(), 0)
            rows = [r.rstrip() for r in s.rows()]
            self.assertEqual(rows[:2], ['Installing Quarrix to:', '[C:\\GAMES]'])
            self.assertEqual(rows[3], 'Copying QUARRX.EXE...          1 file(s) copied')
            self.assertEqual(rows[5], 'Copying README.DOC...          1 file(s) copied')
            self.assertEqual(rows[8:12], ['Install complete.',
                                          'To run; change to the directory by typing:',
                                          'C:', 'CD \\GAMES'])
            self.assertEqual(rows[16:18], ['Enjoy the game!', '[exit 0]'])
            self.assertEqual(s.attr(9, 1), 0x0A)

            target = s.drive_c / 'GAMES'
            self.assertEqual(sorted(os.listdir(target)), ['QUARRX.EXE', 'README.DOC'])
            for name, source in [('README.DOC', s.disk / 'README.DOC'),
                                 ('QUARRX.EXE', s.disk / 'QUARRX' / 'QUARRX.EXE')]:
                self.assertEqual((target / name).read_bytes(), source.read_bytes(), name)
            # The copy runs as the disk's does: a DOS program wants no execute bit.
            self.assertEqual(stat.S_IMODE(os.stat(target / 'QUARRX.EXE').st_mode),
                             stat.S_IMODE(os.stat(s.disk / 'QUARRX' / 'QUARRX.EXE').st_mode))


if __name__ == '__main__':
    ts.main()
