// Small list helpers shared by the stores and the list pages.

// Accepts every entry.
export const DEFAULT_NO_FILTER = () => true;

// The list without duplicates, first occurrences in order.
export function unique(list) {
  return [...new Set(list)];
}

// Filtered, then sorted when asked, then cut to `limit` entries when asked; not a list gives [].
export function processList(list, filter = DEFAULT_NO_FILTER, sorting = undefined, limit = undefined) {
  if (!Array.isArray(list)) return [];
  const kept = list.filter(filter);
  if (sorting) kept.sort(sorting);
  return limit === undefined ? kept : kept.slice(0, limit);
}
