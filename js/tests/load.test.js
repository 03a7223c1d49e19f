import { expect, test, vi } from 'vitest';

const record = vi.hoisted(() => []);

// The root component notes where it is made and what the config stores hold by then.
vi.mock('../src/App.svelte', async () => {
  const { get } = await import('svelte/store');
  const { isAdmin } = await import('../src/stores/admin.store.js');
  return {
    default: class {
      constructor({ target }) {
        record.push(`${target === document.body ? 'App on body' : 'App elsewhere'}, admin ${get(isAdmin)}`);
      }
    },
  };
});

const answers = {
  get_nex_file: ({ file }) => `/pkg/public/config/${file}.json`,
  get_version: '2.4.0',
  get_exec_path: '/pkg/bin',
  is_kiosk: false,
  is_dev: false,
  get_locale: 'fr',
  read_file: ({ filePath }) => ({
    text: JSON.stringify(filePath.endsWith('config.json') ? { version: '2.4.0', admins: ['ana'] } : { projects: [] }),
    encoding: 'utf-8',
  }),
  check_admin: true,
};

// A page interface that notes every module taken, command sent and event listened to.
function recordingInterface() {
  const modules = {
    path: {},
    fs: {},
    core: {
      invoke: async (cmd, args) => {
        const named = args?.file ?? args?.filePath;
        record.push(named ? `${cmd} ${named}` : cmd);
        const answer = answers[cmd];
        return typeof answer === 'function' ? answer(args) : answer;
      },
    },
    os: {},
    dialog: {},
    event: {
      listen: async (name) => {
        record.push(`listen ${name}`);
        return () => {};
      },
    },
  };
  return new Proxy(modules, {
    get(target, name) {
      record.push(`module ${String(name)}`);
      return target[name];
    },
  });
}

test('the load sequence runs step after step and creates the root component last', async () => {
  window.__NEX__ = recordingInterface();
  await import('../src/main.js');

  expect(record).toEqual([
    'module path',
    'module fs',
    'module core',
    'module os',
    'module dialog',
    'module event',
    'get_nex_file config',
    'get_nex_file data',
    'get_version',
    'get_exec_path',
    'is_kiosk',
    'is_dev',
    'listen display_backend_log',
    'listen network_launch_progress',
    'get_locale',
    // The shared files are read, and the config stores take config.json's answers, before the
    // root component builds the first screen with them.
    'read_file /pkg/public/config/config.json',
    'read_file /pkg/public/config/data.json',
    'check_admin',
    'App on body, admin true',
  ]);

  const { getAppPath, getVersion, getExecPath } = await import('../src/utils/system.js');
  const { locale } = await import('../src/utils/translation/i18n.js');
  const { get } = await import('svelte/store');
  expect(await getAppPath()).toEqual(['/pkg/public/config/config.json', '/pkg/public/config/data.json']);
  expect(await getVersion()).toBe('2.4.0');
  expect(getExecPath()).toBe('/pkg/bin');
  expect(get(locale)).toBe('fr');
  delete window.__NEX__;
});
