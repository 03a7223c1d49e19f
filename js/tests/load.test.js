import { expect, test, vi } from 'vitest';

const record = vi.hoisted(() => []);

// What the config stores hold when the root component is made, read through the test's own
// import of them (the modules the load sequence then uses).
const seen = vi.hoisted(() => ({ admin: () => 'not watched' }));

// The root component notes where it is made and whether the user was found an administrator by then.
vi.mock('../src/App.svelte', () => ({
  default: class {
    constructor({ target }) {
      record.push(`${target === document.body ? 'App on body' : 'App elsewhere'}, admin ${seen.admin()}`);
    }
  },
}));

async function watchAdmin() {
  const { get } = await import('svelte/store');
  const { isAdmin } = await import('../src/stores/admin.store.js');
  seen.admin = () => get(isAdmin);
}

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
  await watchAdmin();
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

test('a config.json holding every member of the config stores gives the first screen its stores before data.json answers', async () => {
  vi.resetModules();
  record.length = 0;
  await watchAdmin();
  const config = {
    version: '2.5',
    admins: ['ana'],
    map_parameters: {},
    applications: [],
    views: {},
    views_options: {},
    popup: {},
    layers: [],
    layers_options: {},
  };
  let answerData;
  const data = new Promise((resolve) => {
    answerData = resolve;
  });
  const readFile = answers.read_file;
  answers.read_file = ({ filePath }) =>
    filePath.endsWith('config.json') ? { text: JSON.stringify(config), encoding: 'utf-8' } : data;
  window.__NEX__ = recordingInterface();
  try {
    await import('../src/main.js');
    expect(record.slice(-2)).toEqual(['check_admin', 'App on body, admin true']);
  } finally {
    answerData({ text: '{"version": "1.2"}', encoding: 'utf-8' });
    answers.read_file = readFile;
    delete window.__NEX__;
  }
});
