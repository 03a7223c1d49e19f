#!/usr/bin/env python3
"""The page channel of the real window under hostile and heavy use: arguments nested far too deep,
a 20 MB argument, wrong kinds for every argument of every command, 10,000 requests at once, and a
reload while thousands are in flight. Every request settles once and the launcher stays up."""
import json
import os
import subprocess

import harness
from harness import Launcher

CONCURRENT = 10000
WALKS = 200  # slow requests, still running when the page reloads

# Shared by both scripts: `calls(count, tag)` starts `count` commands at once, synchronous and
# asynchronous ones interleaved; each settles to whether its answer was the right one.
CALLS = """
const n = window.__NEX__;
const calls = (count, tag) => Array.from({ length: count }, (_, i) => (i % 2
  ? n.core.invoke('get_basename', { path: `/${tag}/${i}.txt` }).then((v) => v === String(i))
  : n.core.invoke('check_path_exist', { filePath: `${missing}/${tag}-${i}` }).then((v) => v === false)));
"""


def command_table(binary):
    bridge = os.path.join(os.path.dirname(binary), "nex-bridge")
    return json.loads(subprocess.run([bridge, "--commands"], capture_output=True, text=True, check=True).stdout)


def probe(body, **values):
    return "".join(f"const {name} = {json.dumps(value)};\n" for name, value in values.items()) + CALLS + body


def test_every_request_settles_once_whatever_it_holds(binary):
    script = lambda root: probe("""
        const out = {};
        const settle = (p) => p.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));
        const nested = (depth) => { let v = []; for (let i = 1; i < depth; i++) v = [v]; return v; };
        out.deep = await settle(n.core.invoke('get_basename', { path: nested(100000) }));
        out.deeper = await settle(n.core.invoke('get_basename', { path: nested(30000) }));
        out.past = await settle(n.core.invoke('get_basename', { path: nested(300) }));
        out.within = await settle(n.core.invoke('get_basename', { path: nested(200) }));
        const huge = 'n'.repeat(20 * 1024 * 1024);
        const big = await settle(n.core.invoke('get_basename', { path: `/big/${huge}` }));
        out.big = big.ok && big.value === huge;

        // Every argument given a wrong kind, the ones before it right: each is refused for its key.
        const right = { text: 'x', optional_text: null, flag: false, optional_flag: null, text_list: ['x'], app_type: 'KV',
          optional_app_type: null, executable: { diskpath: 'x', app_id: 'KV', version: '1' },
          message: { log_type: 'LOG', content: 'x' } };
        right.stored_path = right.text;
        right.stored_path_list = right.text_list;
        const wrong = { text: [null, 1, [], {}], optional_text: [true, ['x']], flag: [null, 'true', 0], optional_flag: ['true', 0, []],
          text_list: [null, 'x', [1]], app_type: [null, 'kv', 3], optional_app_type: ['NOPE', []],
          executable: [null, 'x', {}, { diskpath: 'x', app_id: 'KV' }], message: [null, {}, { log_type: 'LOUD', content: 'x' }] };
        wrong.stored_path = wrong.text;
        wrong.stored_path_list = wrong.text_list;
        out.misread = [];
        out.refused = 0;
        for (const command of table) {
          for (const [at, arg] of command.args.entries()) {
            const before = Object.fromEntries(command.args.slice(0, at).map((a) => [a.key, right[a.kind]]));
            for (const value of wrong[arg.kind]) {
              const answer = await settle(n.core.invoke(command.name, { ...before, [arg.key]: value }));
              const wanted = `invalid args \\`${arg.key}\\` for command \\`${command.name}\\`: `;
              if (!answer.ok && answer.error.startsWith(wanted)) out.refused += 1;
              else out.misread.push([command.name, arg.key, value, answer]);
            }
          }
        }

        const settled = await Promise.allSettled(calls(concurrent, 'flood'));
        out.right = settled.filter((s) => s.status === 'fulfilled' && s.value).length;
        out.alive = await n.core.invoke('is_dev');
        return out;
    """, missing=os.path.join(root, "none"), table=command_table(binary), concurrent=CONCURRENT)
    launcher = Launcher(binary, script=script)
    try:
        result = launcher.result(timeout=120)
        too_deep = {"ok": False, "error": "invalid request: nested deeper than 256 levels"}
        # The webview's own JSON writer gives up somewhere past 30,000 levels.
        assert result["deep"] == too_deep or result["deep"]["error"].startswith(
            "the request cannot be written as JSON: "), result["deep"]
        assert result["deeper"] == too_deep and result["past"] == too_deep, (result["deeper"], result["past"])
        assert result["within"]["ok"] is False and "invalid args `path`" in result["within"]["error"], result["within"]
        assert result["big"] is True
        assert result["misread"] == [] and result["refused"] > 50, result["misread"][:5]
        assert result["right"] == CONCURRENT, result["right"]
        assert result["alive"] is False and launcher.process.poll() is None
    finally:
        launcher.stop()


def test_a_reload_amid_thousands_of_requests_drops_their_answers(binary):
    # Walks of a large project tree are still running when the page reloads, once every quick
    # request of the first page has settled; the page after the reload sends as many again, which
    # all settle to their own answers.
    package = harness.new_package(binary)
    for i in range(3000):
        os.makedirs(os.path.join(package.projects, f"area{i % 30}", f"site{i}"))
    script = probe("""
        const walk = () => n.core.invoke('get_package_projects').then((found) => Array.isArray(found));
        if (sessionStorage.getItem('flood') === null) {
          let walked = 0;
          const quick = calls(concurrent, 'before');
          for (let i = 0; i < walks; i++) walk().finally(() => { walked += 1; });
          await Promise.all(quick);
          addEventListener('pagehide', () => sessionStorage.setItem('flood', String(walked)));
          setTimeout(() => location.reload(), 0);
          return 'reloading';
        }
        const results = await Promise.all([...calls(concurrent, 'after'), walk()]);
        return { walkedBefore: Number(sessionStorage.getItem('flood')), right: results.filter(Boolean).length,
                 alive: await n.core.invoke('is_dev') };
    """, missing=os.path.join(package.root, "none"), concurrent=CONCURRENT, walks=WALKS)
    launcher = Launcher(binary, script=script, package=package, every_load=True)
    try:
        first, second = launcher.results(2, timeout=120)
        assert first == "reloading", first
        walked_before = second.pop("walkedBefore")
        assert walked_before < WALKS, walked_before  # the rest were still running at the reload
        assert second == {"right": CONCURRENT + 1, "alive": False}, second
        assert launcher.process.poll() is None
        faults = [line for line in launcher.console_lines() + launcher.errors if "settle" in line or "Error" in line]
        assert faults == [], faults
    finally:
        launcher.stop()


if __name__ == "__main__":
    harness.main([test_every_request_settles_once_whatever_it_holds,
                  test_a_reload_amid_thousands_of_requests_drops_their_answers])
