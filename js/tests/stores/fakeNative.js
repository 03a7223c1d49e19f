// A small native side for the store tests: shared files on a fake disk, executables' metadata,
// project files and per-user dates, all canned.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

export const CONFIG = '/pkg/public/config/config.json';
export const DATA = '/pkg/public/config/data.json';

export const golden = (name) => readFileSync(join(import.meta.dirname, 'golden', name), 'utf8');

// The executables and projects named by the golden pair, present and recognised.
export const GOLDEN_DISK = {
  metadata: {
    '<EXECUTABLES>\\KORVEL\\4.2.1\\Korvel.exe': ['Korvel', '4.2.1.0'],
    '<EXECUTABLES>\\OSTREL\\3.2.0.1\\Ostrel.exe': ['Ostrel', '3.2.0.1'],
    '<EXECUTABLES>\\KORVEL_MANAGER\\1.0.3\\KorvelManager.exe': ['KORVEL_MANAGER', '1.0.3'],
  },
  exists: ['<ICONS>\\marker.png'],
  projectFiles: { '<PROJECTS>\\Lyon': { id: 'KVP' }, '<PROJECTS>\\Tokyo': { id: 'XML' } },
  kvuser: { '<PROJECTS>\\Lyon': '2025-03-14T09:30:00' },
};

// The shell's listing of a folder tree given as {name: subtree} for folders, {name: null} for files.
export function listing(folder, tree) {
  return Object.entries(tree).map(([name, sub]) => {
    const path = `${folder}\\${name}`;
    if (sub === null) return { name, path, isDirectory: false, isFile: true };
    return { name, path, isDirectory: true, isFile: false, children: listing(path, sub) };
  });
}

const stem = (path) =>
  path
    .split(/[\\/]/)
    .at(-1)
    .replace(/\.[^.]*$/, '') || null;
const parent = (path) => path.split(/[\\/]/).slice(0, -1).join('\\') || null;

// `files`: path -> text on the disk; `unwritable`/`unreadable`: paths whose write answers false
// or whose read fails; `metadata`: path -> [product name, version] (every one exists);
// `exists`: further paths that exist; `projectFiles`, `kvuser`: project path -> answer; `tree`:
// the folders the shell lists, below any folder asked; `listed` receives each listing request;
// `afterRead(path, disk)` runs after each read that succeeded, as another launcher writing then.
export function fakeNative({
  files = {},
  unwritable = [],
  unreadable = [],
  metadata = {},
  exists = [],
  projectFiles = {},
  kvuser = {},
  admin = 'alice',
  checks = undefined,
  tree = {},
  listed = [],
  afterRead = () => {},
} = {}) {
  const disk = new Map(Object.entries(files));
  const present = (path) => disk.has(path) || Object.hasOwn(metadata, path) || exists.includes(path);
  const answers = {
    readDir: (request) => {
      listed.push([request.path, request.recursive]);
      return listing(request.path, tree);
    },
    get_nex_file: ({ file }) => (file === 'config' ? CONFIG : DATA),
    read_file: ({ filePath }) => {
      if (unreadable.includes(filePath)) throw 'Could not read file : Permission denied';
      if (!disk.has(filePath)) throw 'Could not open file : No such file or directory';
      const text = disk.get(filePath);
      afterRead(filePath, disk);
      return text;
    },
    write_file: ({ filePath, content }) => {
      if (unwritable.includes(filePath)) return false;
      disk.set(filePath, content);
      return true;
    },
    check_path_exist: ({ filePath }) => present(filePath),
    check_admin: ({ adminsIds }) => adminsIds.some((name) => name.toLowerCase() === admin),
    resolve_relative_path: ({ path }) => path.replace(/^<([A-Z]+)>/, '/pkg/$1'),
    compute_root_path: ({ path }) => path,
    get_metadata: ({ filePath }) => metadata[filePath] ?? [null, null],
    get_basename: ({ path }) => stem(path),
    get_parent: ({ path }) => parent(path),
    get_folder_root_path: ({ rootName }) => `<${rootName}>`,
    find_project_file: checks?.find_project_file ?? (({ projectPath }) => projectFiles[projectPath] ?? null),
    find_kvuser_for_project: checks?.find_kvuser_for_project ?? (({ projectPath }) => kvuser[projectPath] ?? null),
  };
  return { disk, answers };
}
