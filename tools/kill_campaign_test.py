"""tools/kill_campaign.py's own steps on staged stores, against the real game.

    python3 tools/kill_campaign_test.py TAVRIN_BINARY      (ctest runs it as KillCampaignSteps)
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kill_campaign  # noqa: E402

BINARY = None


class PadJournalTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.player = kill_campaign.Player(self.work.name, 1, "dice", BINARY, 1)
        self.database = os.path.join(self.player.data, "prefs.db")

    def tearDown(self):
        self.work.cleanup()

    def journal_size(self):
        with sqlite3.connect(self.database) as connection:
            return connection.execute("SELECT count(*) FROM journal").fetchone()[0]

    def test_a_store_killed_before_its_tables_waits_for_a_later_run(self):
        # What a kill while the game creates its store leaves: the file, and no table in it yet.
        for staged in ["", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)"]:
            with self.subTest(staged=staged or "an empty file"):
                open(self.database, "w").close()
                if staged:
                    with sqlite3.connect(self.database) as connection:
                        connection.execute(staged)
                self.assertFalse(self.player.pad_journal_to_near_cap())
                os.remove(self.database)

        subprocess.run([BINARY, "--headless", "--frames", "30", "--data-dir", self.player.data],
                       check=True, capture_output=True)
        self.assertTrue(self.player.pad_journal_to_near_cap())
        self.assertEqual(self.journal_size(), kill_campaign.JOURNAL_CAP - 20)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
