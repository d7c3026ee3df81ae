"""The store as the game's next launch opens it, for the kill storms."""
import sqlite3


def read_store(path):
    # Read-write, as the game's next launch opens it: after a kill the log's index may need
    # rebuilding, which a read-only connection cannot do. The values are not changed.
    db = sqlite3.connect("file:" + path + "?mode=rw", uri=True, timeout=5)
    try:
        rows = db.execute("SELECT key, coalesce(int_value, text_value) FROM prefs").fetchall()
        check = db.execute("PRAGMA quick_check").fetchone()[0]
    finally:
        db.close()
    if check != "ok":
        raise RuntimeError("quick_check: " + str(check))
    return {k: v for k, v in rows}
