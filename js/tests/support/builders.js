// Small records for page tests, in the forms the shared files hold: plain defaults, every field
// can be given.

// The package the pages are loaded from in tests: the launcher's folder and its shared files.
export const PACKAGE = {
  execPath: '/pkg/NEX/app',
  configPath: '/pkg/NEX/app/public/config/config.json',
  dataPath: '/pkg/NEX/app/public/config/data.json',
};

// A project as data.json holds it; its folder under the projects root is named after it.
export const project = (fields = {}) => ({
  name: 'Project',
  diskpath: `<PROJECTS>\\${fields.name ?? 'Project'}`,
  path: '',
  attributes: {},
  positions: [],
  favorite: false,
  ...fields,
});

// A position of a project on the map of `type` ("geographic" or "image").
export const position = (type, a, b) => ({ type, coordinates: [a, b] });

// An executable as data.json holds it: Korvel's, in production.
export const executable = (fields = {}) => ({
  app_id: 'KV',
  name: '',
  diskpath: '<EXECUTABLES>\\Korvel\\KORVEL.exe',
  in_production: true,
  ...fields,
});

// The categories store's paths for the given category paths: each with every parent before it,
// in order of first appearance.
export function categoryPaths(...paths) {
  const all = paths.flatMap((path) => path.split('/').map((_, at, names) => names.slice(0, at + 1).join('/')));
  return [...new Set(all)];
}

// The views store: the built-in view, then the custom views (name -> attribute names).
export const views = (custom = {}) => ({ default_viewname: [], ...custom });

// config.json and data.json as objects, with their format versions; other keys as given.
export const configFile = (fields = {}) => ({ version: '2.5', ...fields });
export const dataFile = ({ executables = [], projects = [], categories = [] } = {}) => ({
  version: '1.2',
  executables,
  projects,
  categories,
});

// Answers for `read_file` that give the package's shared files as the pages would find them;
// a file left out is missing. Any other path is missing too.
export function sharedFiles({ config, data } = {}) {
  const files = { [PACKAGE.configPath]: config, [PACKAGE.dataPath]: data };
  return {
    read_file: ({ filePath }) =>
      files[filePath] === undefined ? Promise.reject('File not found') : JSON.stringify(files[filePath], null, '\t'),
  };
}
