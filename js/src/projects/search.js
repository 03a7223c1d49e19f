// The search of the project tree: plain-text containment, without regard to case, of the term in a
// row's name or path. A match brings along every row whose path is a text prefix of the match's
// path (its categories, and also a row whose path merely begins the match's path).

const upper = (text) => String(text ?? '').toUpperCase();

// The name holds the term, without regard to case; an empty term is held by no name.
export function nameContains(name, term) {
  return term !== '' && upper(name).includes(upper(term));
}

// Whether some text of `sorted` (in code-unit order) begins with `prefix`: those that do follow one
// another from the first text not below it.
function someBeginsWith(sorted, prefix) {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (sorted[middle] < prefix) low = middle + 1;
    else high = middle;
  }
  return low < sorted.length && sorted[low].startsWith(prefix);
}

// The rows shown for `term`: the visible rows when it is empty, otherwise taken from all rows, in
// their order.
export function getList(term, allRows, visibleRows) {
  if (!term) return visibleRows;
  const wanted = upper(term);
  const matchPaths = allRows
    .filter((row) => upper(row.name).includes(wanted) || upper(row.path).includes(wanted))
    .map((row) => upper(row.path))
    .sort();
  return allRows.filter((row) => upper(row.name).includes(wanted) || someBeginsWith(matchPaths, upper(row.path)));
}

// The name cut into plain-text pieces, each telling whether it is an occurrence of the term (to be
// shown in bold); the pieces are text, never markup.
export function highlightPieces(name, term) {
  const text = String(name ?? '');
  if (!term) return [{ text, bold: false }];
  const haystack = upper(text);
  const needle = upper(term);
  const pieces = [];
  let from = 0;
  for (let at = haystack.indexOf(needle); at !== -1; at = haystack.indexOf(needle, from)) {
    if (at > from) pieces.push({ text: text.slice(from, at), bold: false });
    pieces.push({ text: text.slice(at, at + needle.length), bold: true });
    from = at + needle.length;
  }
  if (from < text.length) pieces.push({ text: text.slice(from), bold: false });
  return pieces;
}
