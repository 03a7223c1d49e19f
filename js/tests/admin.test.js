// Admin mode: the request for admin rights and switching the mode from the head.
import { get } from 'svelte/store';
import { afterEach, expect, test, vi } from 'vitest';
import { CONFIG, DATA, fakeNative, golden, GOLDEN_DISK } from './stores/fakeNative.js';
import { freshStores, settle } from './stores/fresh.js';

const goldenConfig = () => JSON.parse(golden('config.json'));
const asFile = (object) => JSON.stringify(object, null, '\t');

// The golden pair loaded for the user `user`, with the dirty flag watched as the head does.
async function loadAs(user, { files = {}, unwritable = [], ask = false } = {}) {
  const native = fakeNative({
    files: { [CONFIG]: golden('config.json'), [DATA]: golden('data.json'), ...files },
    unwritable,
    admin: user.toLowerCase(),
    ...GOLDEN_DISK,
  });
  const asked = [];
  const m = await freshStores({
    ...native.answers,
    get_username: user,
    'dialog.ask': ({ message }) => asked.push(message) && ask,
  });
  m.i18n = await import('../src/utils/translation/i18n.js');
  m.store.configDirty.subscribe(() => {});
  await m.store.initAllStores();
  await settle();
  m.calls.length = 0;
  return { ...m, disk: native.disk, asked };
}

const toasts = (m) => get(m.notifications.notifications).map(({ type, message }) => `${type} ${message}`);
const logged = (m) => m.calls.filter(([cmd]) => cmd === 'save_console_log');
const written = (m) => m.calls.filter(([cmd]) => cmd === 'write_file').map(([, { filePath }]) => filePath);

afterEach(() => {
  vi.unstubAllGlobals();
  document.body.replaceWith(document.createElement('body'));
});

test.each([
  ['carol', ['alice', 'Bob', 'carol']],
  // A name is data: written as it is, never read as markup or a replacement pattern.
  ['<b>x</b>$&', ['alice', 'Bob', '<b>x</b>$&']],
])('%s asks for admin rights and becomes an administrator; only config.json is written', async (user, admins) => {
  const m = await loadAs(user);
  expect(get(m.admin.isAdmin)).toBe(false);
  expect(await m.admin.askAdmin()).toBe(true);
  expect(m.disk.get(CONFIG)).toBe(asFile({ ...goldenConfig(), admins }));
  expect(written(m)).toEqual([CONFIG]);
  expect(m.disk.get(DATA)).toBe(golden('data.json'));
  expect(get(m.admin.isAdmin)).toBe(true);
  expect(get(m.admin.admins)).toEqual(admins);
  // What was just written is saved: nothing waits for the Save button.
  expect(get(m.store.configDirty)).toBe(false);
  expect(toasts(m)).toEqual(['INFO User has been promoted to administrator']);
  expect(logged(m)).toEqual([]);
});

test('a config.json that cannot be written refuses the request and changes nothing', async () => {
  const m = await loadAs('carol', { unwritable: [CONFIG] });
  expect(await m.admin.askAdmin()).toBe(false);
  expect(m.disk.get(CONFIG)).toBe(golden('config.json'));
  expect(get(m.admin.admins)).toEqual(['alice', 'Bob']);
  expect(get(m.admin.isAdmin)).toBe(false);
  expect(toasts(m)).toEqual([
    'WARN User has no permission to be admin, if this is unexpected, please contact your supervisor',
  ]);
  expect(logged(m)).toEqual([]);
});

test.each([
  ['not JSON any more', '{"version": "2.5", "adm'],
  ['admins that are not a list', asFile({ ...goldenConfig(), admins: 'carol' })],
])('a config.json holding %s is never written over', async (_, content) => {
  const m = await loadAs('carol');
  m.disk.set(CONFIG, content);
  expect(await m.admin.askAdmin()).toBe(false);
  expect(m.disk.get(CONFIG)).toBe(content);
  expect(written(m)).toEqual([]);
  expect(toasts(m)).toHaveLength(1);
});

test('changes made on disk since the page loaded survive the request', async () => {
  const m = await loadAs('carol');
  const onDisk = { ...goldenConfig(), admins: ['alice', 'dave'], views: { Floors: ['floor'] } };
  m.disk.set(CONFIG, asFile(onDisk));
  expect(await m.admin.askAdmin()).toBe(true);
  expect(m.disk.get(CONFIG)).toBe(asFile({ ...onDisk, admins: ['alice', 'dave', 'carol'] }));
  expect(m.calls.filter(([cmd]) => cmd === 'check_admin').at(-1)[1]).toEqual({ adminsIds: ['alice', 'dave', 'carol'] });
});

test('a missing config.json is created from the page with the user added', async () => {
  const m = await loadAs('carol');
  m.disk.delete(CONFIG);
  expect(await m.admin.askAdmin()).toBe(true);
  expect(JSON.parse(m.disk.get(CONFIG))).toEqual(m.store.getDataToSave().config);
  expect(get(m.admin.admins)).toEqual(['alice', 'Bob', 'carol']);
});

test('a second click while the request runs adds the name once', async () => {
  const m = await loadAs('carol');
  const states = [];
  m.admin.askingAdmin.subscribe((running) => states.push(running));
  const [first, second] = [m.admin.askAdmin(), m.admin.askAdmin()];
  expect(await first).toBe(true);
  expect(await second).toBe(true);
  expect(written(m)).toEqual([CONFIG]);
  expect(JSON.parse(m.disk.get(CONFIG)).admins).toEqual(['alice', 'Bob', 'carol']);
  expect(states).toEqual([false, true, false]);
  expect(toasts(m)).toHaveLength(1);
});

test.each([
  // on before, dirty, answer to the question, on after, reloaded
  [false, false, undefined, true, false],
  [false, true, undefined, true, false],
  [true, false, undefined, false, false],
  [true, true, false, true, false],
  [true, true, true, true, true],
])('admin mode %s, dirty %s, answer %s: admin mode %s, reloaded %s', async (on, dirty, answer, after, reloaded) => {
  const m = await loadAs('alice', { ask: answer });
  const reload = vi.fn();
  vi.stubGlobal('location', { reload });
  m.i18n.locale.set('fr');
  m.admin.adminModeActivated.set(on);
  if (dirty) m.projects.moveProject(0, 'Asia');
  await settle();
  expect(get(m.store.configDirty)).toBe(dirty);
  await m.admin.switchAdminMode();
  expect(get(m.admin.adminModeActivated)).toBe(after);
  expect(reload).toHaveBeenCalledTimes(reloaded ? 1 : 0);
  const question = 'Si vous quittez le mode admin sans sauvegarder, les modifications ne seront pas prises en compte';
  expect(m.asked).toEqual(answer === undefined ? [] : [question]);
});
