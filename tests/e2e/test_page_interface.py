#!/usr/bin/env python3
"""The page interface inside the real window: commands through the dispatcher, the shell's own
modules, the dialogs, and the reach of the pages (no navigation away, no foreign script)."""
import json
import os
import subprocess

import harness
from harness import Launcher, wait_until


def probe(body, **values):
    """A page script: `values` become constants, then `body` runs (an async function body)."""
    return "".join(f"const {name} = {json.dumps(value)};\n" for name, value in values.items()) + body


def test_a_page_log_line_reaches_the_log_file(binary):
    marker = "page line \u00e9\u20ac </script>"
    launcher = Launcher(binary, script=probe("""
        return await window.__NEX__.core.invoke('save_console_log', { msg: { log_type: 'WARN', content: marker } });
    """, marker=marker))
    try:
        assert launcher.result() is None
        text = wait_until(lambda: marker in launcher.log_text() and launcher.log_text(), 10, "the page line")
        assert f"[WARN] - {marker}" in text, text
    finally:
        launcher.stop()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


def test_page_interface_modules(binary):
    folder = None

    def script(root):
        nonlocal folder
        folder = os.path.join(root, "listing")
        os.makedirs(os.path.join(folder, "sub", "deeper"))
        for name in ("b.txt", "A.exe", os.path.join("sub", "c.png")):
            write(os.path.join(folder, name), "x" * 10)
        return probe("""
        const n = window.__NEX__;
        const out = {};
        out.joins = [];
        for (const parts of joins) out.joins.push(await n.path.join(...parts));
        out.sep = n.path.sep;
        out.eol = n.os.EOL;
        const flat = await n.fs.readDir(folder);
        out.flat = flat.map((e) => [e.name, e.path, e.isDirectory, e.isFile, 'children' in e]);
        const deep = await n.fs.readDir(folder, { recursive: true });
        out.deep = deep.find((e) => e.name === 'sub').children.map((e) => e.name);
        try { await n.fs.readDir(folder + '/none'); } catch (e) { out.missing = typeof e; }
        try { await n.core.invoke('No_such', {}); } catch (e) { out.unknown = e; }
        out.dev = await n.core.invoke('is_dev');
        // A text holding a lone surrogate still gets its one answer.
        out.lone = await Promise.race([n.core.invoke('get_basename', { path: '/x/a\\ud800b.txt' }),
                                       new Promise((r) => setTimeout(() => r('no answer'), 3000))]);
        const seen = [];
        const unlisten = await n.event.listen('focus-project', (e) => seen.push(e));
        await n.event.emit('focus-project', 'p1');
        unlisten();
        await n.event.emit('focus-project', 'p2');
        out.events = seen;
        const picture = await fetch(n.core.convertFileSrc(folder + '/sub/c.png'));
        out.picture = [picture.status, picture.headers.get('content-type'), await picture.text()];
        out.absent = (await fetch(n.core.convertFileSrc(folder + '/none.png'))).status;
        out.stored404 = (await fetch('app://nex/no/such/page.html')).status;
        const page = await fetch('app://nex/index.html');
        out.policy = page.headers.get('content-security-policy');
        return out;
    """, folder=folder, joins=[["/a/b", "../c", "./d"], ["a", "", "b"], ["/", ".."], ["x/", "/y/"], ["..", "a"], []])

    launcher = Launcher(binary, script=script)
    try:
        result = launcher.result()
        assert result["joins"] == ["/a/c/d", "a/b", "/", "/y", "a", ""], result["joins"]
        assert (result["sep"], result["eol"]) == ("/", "\n")
        assert result["flat"] == [["A.exe", f"{folder}/A.exe", False, True, False],
                                  ["b.txt", f"{folder}/b.txt", False, True, False],
                                  ["sub", f"{folder}/sub", True, False, False]], result["flat"]
        assert result["deep"] == ["c.png", "deeper"], result["deep"]
        assert result["missing"] == "string"
        assert result["unknown"] == "command No_such not found", result["unknown"]
        assert result["dev"] is False
        assert result["lone"] == "a\ufffdb", result["lone"]
        assert result["events"] == [{"event": "focus-project", "payload": "p1"}], result["events"]
        assert result["picture"] == [200, "image/png", "x" * 10], result["picture"]
        assert result["absent"] == 404 and result["stored404"] == 404
        assert result["policy"] == "script-src 'self';"
    finally:
        launcher.stop()


def test_pages_stay_on_the_stored_origin_and_run_only_their_own_scripts(binary):
    launcher = Launcher(binary, script=lambda root: probe("""
        const n = window.__NEX__;
        const out = {};
        const pause = () => new Promise((r) => setTimeout(r, 700));
        try { eval('1'); out.eval = 'ran'; } catch (e) { out.eval = 'blocked'; }
        const inline = document.createElement('script');
        inline.textContent = 'window.inlineRan = true';
        document.head.appendChild(inline);
        out.inline = window.inlineRan === true;
        const link = document.createElement('a');
        link.href = 'https://example.com/';
        document.body.appendChild(link);
        link.click();
        await pause();
        location.href = n.core.convertFileSrc(localPage);
        await pause();
        out.opened = window.open('app://nex/index.html') === null;
        out.where = location.href;
        out.title = document.title;
        // Only the native side knows the key: a forged answer settles nothing.
        const pending = n.core.invoke('is_dev');
        for (let id = 0; id < 50; id++) n.settle('forged', 'x', id, false, 'forged');
        out.answer = await pending;
        try { window.__NEX__ = {}; } catch (e) { }
        out.kept = window.__NEX__ === n;
        return out;
    """, localPage=write(os.path.join(root, "elsewhere.html"), "<script>document.title = 'escaped'</script>")))
    try:
        result = launcher.result()
        assert result["eval"] == "blocked" and result["inline"] is False, result
        assert result["where"] == "app://nex/index.html", result
        assert result["title"] == "NEX Brenmar", result
        assert result["opened"] is True
        assert result["answer"] is False and result["kept"] is True, result
        assert len(launcher.windows()) == 1
    finally:
        launcher.stop()


def test_dialogs_answer_the_page(binary):
    launcher = Launcher(binary, script=lambda root: probe("""
        const n = window.__NEX__;
        const asked = await n.dialog.ask('Remove the project?', { title: 'Confirm removal', kind: 'warning' });
        const opened = await n.dialog.open({ title: 'Pick a folder', directory: true, defaultPath: folder });
        const saved = await n.dialog.save({ title: 'Export', defaultPath: target,
                                            filters: [{ name: 'CSV', extensions: ['csv'] }] });
        return { asked, opened, saved };
    """, folder=root, target=os.path.join(root, "export.csv")))

    def answer(title, keys):
        dialog = wait_until(lambda: next((w for w in harness.tool("xdotool", "search", "--name", f"^{title}$").split()), None),
                            20, f"the dialog {title!r}")
        subprocess.run(["xdotool", "windowactivate", "--sync", dialog], capture_output=True)
        subprocess.run(["xdotool", "key", *keys], check=True)

    try:
        launcher.main_window()
        answer("Confirm removal", ["alt+y"])
        answer("Pick a folder", ["Escape"])
        answer("Export", ["Return"])
        result = launcher.result()
        assert result == {"asked": True, "opened": None, "saved": os.path.join(launcher.root, "export.csv")}, result
    finally:
        launcher.stop()


if __name__ == "__main__":
    harness.main([test_a_page_log_line_reaches_the_log_file, test_page_interface_modules,
                  test_pages_stay_on_the_stored_origin_and_run_only_their_own_scripts,
                  test_dialogs_answer_the_page])
