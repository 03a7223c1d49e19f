// Shared files that are not what they seem: a dangling link, fields of the wrong type, deep
// nesting. Each is refused with one message naming the file (and the field), never coerced.
import { get } from 'svelte/store';
import { afterEach, expect, test } from 'vitest';
import { CONFIG, DATA, golden, GOLDEN_DISK } from './fakeNative.js';
import { logged } from './fresh.js';
import { loadFrom, toasts } from './loadedPage.js';

afterEach(() => {
  document.body.replaceWith(document.createElement('body'));
});

const goldenConfig = () => JSON.parse(golden('config.json'));
const goldenData = () => JSON.parse(golden('data.json'));
const pair = (config, data) => ({
  files: { [CONFIG]: JSON.stringify(config), [DATA]: JSON.stringify(data) },
  ...GOLDEN_DISK,
});
const withProject = (fields) => {
  const data = goldenData();
  Object.assign(data.projects[0], fields);
  return pair(goldenConfig(), data);
};
const nested = (depth) => '['.repeat(depth) + ']'.repeat(depth);

// Refused at load, saving blocked, nothing written over.
async function expectRefused(disk, file, reason) {
  const m = await loadFrom(disk);
  const before = new Map(m.disk);
  const errors = toasts(m).filter((toast) => toast.startsWith('ERROR'));
  expect(errors).toEqual([
    `ERROR The shared file ${file} could not be loaded (${reason}); saving is disabled until the page is reloaded`,
  ]);
  expect(m.ready()).toBe(1);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(m.calls.some(([cmd]) => cmd === 'write_file')).toBe(false);
  expect(m.disk).toEqual(before);
  return m;
}

test.each([
  [
    'categories [5, null, []]',
    pair(goldenConfig(), { ...goldenData(), categories: [5, null, []] }),
    DATA,
    'categories[0]',
    'a text',
  ],
  ['a path of 7', withProject({ path: 7 }), DATA, 'projects[0].path', 'a text'],
  ['attributes [1]', withProject({ attributes: [1] }), DATA, 'projects[0].attributes', 'an object'],
  [
    'an attribute of 2',
    withProject({ attributes: { site: 'Lyon', floor: 2 } }),
    DATA,
    'projects[0].attributes.floor',
    'a text',
  ],
  [
    'coordinates of a text',
    withProject({ positions: [{ type: 'image', coordinates: ['1', 2] }] }),
    DATA,
    'projects[0].positions[0].coordinates[0]',
    'a number',
  ],
  ['a favorite of "yes"', withProject({ favorite: 'yes' }), DATA, 'projects[0].favorite', 'true or false'],
  ['projects as an object', pair(goldenConfig(), { ...goldenData(), projects: {} }), DATA, 'projects', 'a list'],
  ['admins "bob"', pair({ ...goldenConfig(), admins: 'bob' }, goldenData()), CONFIG, 'admins', 'a list'],
  ['admins {}', pair({ ...goldenConfig(), admins: {} }, goldenData()), CONFIG, 'admins', 'a list'],
  ['admins 5', pair({ ...goldenConfig(), admins: 5 }, goldenData()), CONFIG, 'admins', 'a list'],
  [
    'a number among the admins',
    pair({ ...goldenConfig(), admins: [42, 'alice'] }, goldenData()),
    CONFIG,
    'admins[0]',
    'a text',
  ],
  ['views "x"', pair({ ...goldenConfig(), views: 'x' }, goldenData()), CONFIG, 'views', 'an object'],
  ['views as a list', pair({ ...goldenConfig(), views: [['site']] }, goldenData()), CONFIG, 'views', 'an object'],
  [
    'map parameters as a list',
    pair({ ...goldenConfig(), map_parameters: [] }, goldenData()),
    CONFIG,
    'map_parameters',
    'an object',
  ],
  [
    'a cluster size of "80"',
    pair({ ...goldenConfig(), layers_options: { clusterSize: { image: '80' } } }, goldenData()),
    CONFIG,
    'layers_options.clusterSize.image',
    'a number',
  ],
])('a shared file with %s is refused, naming the field', async (_, disk, file, field, type) => {
  await expectRefused(disk, file, `the field ${field} is not ${type}`);
});

test('a number too large for a double is no number: it would be saved back as null', async () => {
  const text = golden('data.json').replace('"coordinates": [\n\t\t\t\t\t\t120', '"coordinates": [\n\t\t\t\t\t\t1e999');
  expect(text).not.toBe(golden('data.json'));
  await expectRefused(
    { files: { [CONFIG]: golden('config.json'), [DATA]: text }, ...GOLDEN_DISK },
    DATA,
    'the field projects[0].positions[1].coordinates[0] is not a number',
  );
});

test('a data field in config.json is named in config.json, and data.json loads', async () => {
  const m = await expectRefused(
    pair({ ...goldenConfig(), categories: 'Asia' }, goldenData()),
    CONFIG,
    'the field categories is not a list',
  );
  expect(get(m.projects.projects)).toHaveLength(3);
});

// One fault, one message: the other file and the executables load without a word.
test.each([
  ['"bob"', 'bob'],
  ['{}', {}],
  ['5', 5],
])('admins %s gives no other message', async (_, admins) => {
  const m = await loadFrom(pair({ ...goldenConfig(), admins }, goldenData()));
  expect(toasts(m)).toHaveLength(1);
  expect(logged(m.calls).filter((line) => !line.includes(CONFIG))).toEqual([]);
  expect(get(m.applications.executables).map(({ app_id }) => app_id)).toEqual(['KV', 'OL', 'KVM']);
});

test('nulls and missing fields take their defaults; an old empty-object layers list is no layer', async () => {
  const config = { ...goldenConfig(), layers: {}, popup: null, views_options: { defaultView: null } };
  const data = goldenData();
  data.projects[0].attributes = null;
  data.projects[1].positions = null;
  const m = await loadFrom(pair(config, data));
  expect(toasts(m)).toEqual([]);
  expect(m.ready()).toBe(1);
});

test.each([
  ['257 levels in data.json', DATA, nested(257), 'nested deeper than 256 levels'],
  ['100,000 levels in config.json', CONFIG, nested(100_000), 'nested deeper than 256 levels'],
])('%s is refused before it is parsed', async (_, file, value, reason) => {
  const text = `{"version": ${file === CONFIG ? '"2.5"' : '"1.2"'}, "extra": ${value}}`;
  const files = { [CONFIG]: golden('config.json'), [DATA]: golden('data.json'), [file]: text };
  await expectRefused({ files, ...GOLDEN_DISK }, file, reason);
});

test('brackets inside texts do not count, and 256 levels load', async () => {
  const config = `{"version": "2.5", "admins": ["[[[{{{\\"]]"], "extra": ${nested(255)}}`;
  const m = await loadFrom({ files: { [CONFIG]: config, [DATA]: golden('data.json') }, ...GOLDEN_DISK });
  expect(toasts(m)).toEqual([]);
  expect(get(m.admin.admins)).toEqual(['[[[{{{"]]']);
});

test('asking admin rights on a config.json nested 100,000 deep answers at once and writes nothing', async () => {
  const text = `{"version": "2.5", "admins": ${nested(100_000)}}`;
  const m = await loadFrom(
    { files: { [CONFIG]: text, [DATA]: golden('data.json') }, ...GOLDEN_DISK },
    {
      get_username: 'carol',
    },
  );
  expect(await m.admin.askAdmin()).toBe(false);
  expect(m.disk.get(CONFIG)).toBe(text);
  expect(m.calls.some(([cmd]) => cmd === 'write_file')).toBe(false);
});

// A link whose target is gone fails to open like a missing file and is not found by the existence
// test, but it is an entry of its folder.
test.each([
  ['config.json', CONFIG],
  ['data.json', DATA],
])('a dangling link as %s is an unreadable file, not a missing one', async (name, file) => {
  const files = { [CONFIG]: golden('config.json'), [DATA]: golden('data.json') };
  delete files[file];
  await expectRefused(
    { files, tree: { [name]: null }, ...GOLDEN_DISK },
    file,
    'Could not open file : No such file or directory',
  );
});
