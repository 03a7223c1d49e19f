// Which of expand-all and collapse-all the project list's header offers, from the visible rows.

// True when every visible row is a project or an open category (so collapsing is what is left to
// do); an empty list counts as open.
export function everythingOpen(rows) {
  return rows.every((row) => row.isProject || row.expanded);
}
