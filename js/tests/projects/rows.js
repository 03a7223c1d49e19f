// Flat rows of the project tree as the stores make them, for the pure list modules.
export const category = (path, expanded = false) => ({
  path,
  name: path.split('/').pop(),
  depth: path.split('/').length,
  isSection: true,
  expanded,
  sort: `${path}/`,
});

export const projectRow = (id, name, parentPath = '') => ({
  id,
  name,
  path: `${parentPath}/${id}`,
  parentPath,
  depth: parentPath === '' ? 0 : parentPath.split('/').length + 1,
  isProject: true,
  sort: `${parentPath}/${name}`,
});

export const paths = (rows) => rows.map((row) => row.path);
