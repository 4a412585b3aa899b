"""The viewer in a real terminal: from the menu's second entry, and on its own."""

import terminal_session as ts

TITLE = 'Thank you for buying Quarrix'
SELECTED = 0x7C


class ViewTest(ts.TestCase):
    def number(self, s):
        return s.row(1)[1:14]

    def test_menu_viewer_pages_search_quit_and_the_menu_comes_back(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            s.press('Down', 'Enter')
            s.wait_until(lambda: self.number(s) == 'Line: (    1)', what='the viewer')
            self.assertTrue(s.text_at(1, 37, 'Quarrix'))
            self.assertEqual(s.cursor(), (80, 25))

            s.press('PageDown')
            s.wait_until(lambda: self.number(s) == 'Line: (   24)', what='the second page')
            self.assertTrue(s.text_at(3, 1, '    README.DOC ........... this file'), s.row(3))
            s.press('PageDown')
            s.wait_until(lambda: self.number(s) == 'Line: (   47)', what='the third page')
            self.assertTrue(s.text_at(3, 1, 'After the game or the viewer'), s.row(3))

            s.press('f')
            s.wait_for_text('Find:')
            s.type('installing')
            s.press('Enter')
            # The hit near the middle of the window, in the colour of a find.
            s.wait_until(lambda: s.text_at(12, 1, '4. INSTALLING TO A HARD DRIVE'), what='the hit')
            self.assertEqual(self.number(s), 'Line: (     )')
            self.assertEqual(s.attr(12, 1), 0x0C)
            self.assertEqual(s.attr(13, 1), 0x0F)

            s.press('F1')
            s.wait_for_text('Quit VYK and return to Menu')
            s.press('Escape')  # closes the help screen only
            s.wait_until(lambda: s.text_at(12, 1, '4. INSTALLING'), what='the viewer again')

            s.press('q')
            s.wait_for_text(TITLE)
            s.wait_until(lambda: s.attr(11, 29) == SELECTED, what='entry 1 highlighted')
            self.assertNotEqual(s.attr(12, 30), SELECTED)
            s.press('Escape')
            self.assertEqual(s.wait_for_exit(), 0)

    def test_vyk_alone_ends_with_status_0_and_the_terminal_back(self):
        with self.session('vyk', args=['readme.doc'], shell=True) as s:
            s.wait_until(lambda: self.number(s) == 'Line: (    1)', what='the viewer')
            s.press('End')
            # The pager counts the number the loader's viewer leaves blank.
            s.wait_until(lambda: self.number(s) == 'Line: (  124)', what='the end')
            self.assertIn('Enjoy the game!', s.row(23))
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')
            s.type('echo status $?')
            s.press('Enter')
            s.wait_for_text('status 0')


if __name__ == '__main__':
    ts.main()
