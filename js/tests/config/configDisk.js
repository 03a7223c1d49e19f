// A small disk of configuration files behind the native commands the configuration dialogs use:
// POSIX paths, files as texts, folders made by the files they hold or by `folders`.
export const PUBLIC = '/pkg/NEX/app/public';
const APP_FOLDERS = { KV: 'KORVEL', KVM: 'KORVEL_MANAGER', OL: 'OSTREL', FX: 'FARNEX' };

const row = (name, title, filename, app) => ({ name, title, filename, app });
const PROJECT_ROWS = [row('PROJECT', 'config.project.title', 'project.conf', null)];
const APP_ROWS = [
  row('LAUNCH', 'config.executable.file.launch', 'LAUNCH.txt', ['KV', 'KVM']),
  row('SYSTEM', 'config.executable.file.system', 'system.conf', ['KV', 'KVM']),
  row('GRAPHICAL', 'config.executable.file.graphical', 'graphical.conf', ['KV', 'KVM']),
  row('LAUNCH_OSTREL', 'config.executable.file.launch', 'launch.settings', ['OL']),
  row('NETWORK', 'config.executable.file.network', 'network.conf', ['OL']),
  row('USER', 'config.executable.file.user', 'user.conf', ['OL']),
];

const parentOf = (path) => path.slice(0, path.lastIndexOf('/')) || '/';

// `files` path → text; `metadata` executable path → [product name, version]; `unwritable` folders
// under which every write fails. Gives the disk's state and the answers of the native side.
export function configDisk({ files = {}, metadata = {}, unwritable = [] } = {}) {
  const disk = { files: { ...files }, folders: new Set() };
  const isFolder = (path) =>
    disk.folders.has(path) || Object.keys(disk.files).some((file) => file.startsWith(`${path}/`));
  const exists = (path) => path in disk.files || isFolder(path);
  const appFolder = (appId, version) => {
    const base = `${PUBLIC}/execs_config/${APP_FOLDERS[appId]}`;
    return version && isFolder(`${base}/${version}`) ? `${base}/${version}` : `${base}/default`;
  };
  const answers = {
    resolve_relative_path: ({ path }) => path,
    compute_root_path: ({ path }) => path,
    get_folder_parent: ({ path }) => parentOf(path),
    check_path_exist: ({ filePath }) => exists(filePath),
    read_file: ({ filePath }) => {
      if (!(filePath in disk.files)) throw 'Could not open file : No such file or directory';
      return disk.files[filePath];
    },
    get_conf_data: ({ files: paths }) =>
      paths
        .filter((p) => p in disk.files)
        .map((p) => `${disk.files[p]}\r\n`)
        .join(''),
    write_file: ({ filePath, content }) => {
      if (unwritable.some((folder) => filePath.startsWith(`${folder}/`))) return false;
      disk.files[filePath] = content;
      return true;
    },
    copy_folder: ({ src, dest }) => {
      if (exists(dest) || !isFolder(src)) return false;
      for (const [path, text] of Object.entries(disk.files)) {
        if (path.startsWith(`${src}/`)) disk.files[dest + path.slice(src.length)] = text;
      }
      disk.folders.add(dest);
      return true;
    },
    get_metadata: ({ filePath }) => metadata[filePath] ?? [null, null],
    get_basename: ({ path }) => path.slice(path.lastIndexOf('/') + 1).replace(/\.[^.]*$/, ''),
    get_app_config_path: ({ appId, versionOpt }) => appFolder(appId, versionOpt),
    get_project_config_files: PROJECT_ROWS,
    get_app_config_files: ({ appType }) => APP_ROWS.filter((r) => appType == null || r.app.includes(appType)),
  };
  return { disk, answers };
}
