// Where a dragged project would land: the category path under it (`hoverPath`), and how each
// category row shows that.

export const PROJECT_TYPE = 'project';

const segments = (path) => String(path).split('/');

// `hoverPath` lies below the row's category.
export function isParent(rowPath, hoverPath) {
  if (hoverPath === undefined || hoverPath === null) return false;
  const row = segments(rowPath);
  const hover = segments(hoverPath);
  return hover.length > row.length && row.every((name, at) => hover[at] === name);
}

// The row is the target or one of its categories above.
export function isDraggedOver(rowPath, hoverPath) {
  return Boolean(hoverPath) && (hoverPath === rowPath || isParent(rowPath, hoverPath));
}

export function calcDragClass(rowPath, hoverPath) {
  if (hoverPath === rowPath) return 'isDraggedOver';
  return isParent(rowPath, hoverPath) ? 'isParentofDraggedOver' : '';
}

// The drag carries a project.
export const carriesProject = (event) => Array.from(event.dataTransfer?.types ?? []).includes(PROJECT_TYPE);

// Offers the drag as a move.
export function acceptMove(event) {
  event.preventDefault();
  if (event.dataTransfer) event.dataTransfer.dropEffect = 'move';
}
