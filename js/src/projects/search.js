// The search of the project tree: plain-text containment, without regard to case, of the term in a
// row's name or path. A match brings along every row whose path is a text prefix of the match's
// path (its categories, and also a row whose path merely begins the match's path).

const upper = (text) => String(text ?? '').toUpperCase();

// The name holds the term, without regard to case; an empty term is held by no name.
export function nameContains(name, term) {
  return term !== '' && upper(name).includes(upper(term));
}

// The upper-cased names of a row list and its upper-cased paths (rows whose paths differ only by
// case share one), each joined into one text, each row's path, and for each path the longest other
// path that begins it: made once per list, as the rows change far less often than the term.
const indexes = new WeakMap();

function searchIndex(rows) {
  let index = indexes.get(rows);
  if (!index) {
    const names = rows.map((row) => upper(row.name));
    const paths = [];
    const known = new Map();
    const pathOf = rows.map((row) => {
      const path = upper(row.path);
      if (!known.has(path)) known.set(path, paths.push(path) - 1);
      return known.get(path);
    });
    index = { names: joinTexts(names), paths: joinTexts(paths), pathOf, parent: prefixParents(paths) };
    indexes.set(rows, index);
  }
  return index;
}

// Texts joined by line feeds, with where each begins (and where the joined text ends): one native
// scan of the whole finds the texts that hold a term, rather than one call per text.
function joinTexts(texts) {
  const starts = new Int32Array(texts.length + 1);
  let length = 0;
  texts.forEach((text, at) => {
    starts[at] = length;
    length += text.length + 1;
  });
  starts[texts.length] = length;
  return { text: texts.map((text) => `${text}\n`).join(''), starts, count: texts.length };
}

// For each joined text, whether it holds `term`. Once a text is found the scan goes on from the
// next one; an occurrence that runs past a text's end (a term holding a line feed) does not count.
function textsHolding({ text, starts, count }, term) {
  const holds = new Uint8Array(count);
  let at = 0;
  for (let found = text.indexOf(term); found !== -1;) {
    while (starts[at + 1] <= found) at++;
    const fits = found + term.length < starts[at + 1];
    if (fits) holds[at] = 1;
    found = text.indexOf(term, fits ? starts[at + 1] : found + 1);
  }
  return holds;
}

// For each of the distinct `paths`, the index of the longest other path that begins it, or -1. In
// code-unit order a path comes after every path that begins it, with only paths that also begin
// with those in between: the paths that begin the current one are a stack.
function prefixParents(paths) {
  const order = paths.map((_, at) => at).sort((a, b) => (paths[a] < paths[b] ? -1 : 1));
  const parent = new Int32Array(paths.length).fill(-1);
  const stack = [];
  for (const at of order) {
    while (stack.length && !paths[at].startsWith(paths[stack[stack.length - 1]])) stack.pop();
    if (stack.length) parent[at] = stack[stack.length - 1];
    stack.push(at);
  }
  return parent;
}

// The rows shown for `term`: the visible rows when it is empty, otherwise taken from all rows, in
// their order. Each match marks its path and the paths that begin it, up the chain until one marked
// already: every row is looked at once, every path marked once.
export function getList(term, allRows, visibleRows) {
  if (!term) return visibleRows;
  const wanted = upper(term);
  const { names, paths, pathOf, parent } = searchIndex(allRows);
  const nameHolds = textsHolding(names, wanted);
  const pathHolds = textsHolding(paths, wanted);
  const shown = new Uint8Array(paths.count);
  for (let at = 0; at < allRows.length; at++) {
    const path = pathOf[at];
    if (shown[path] || !(nameHolds[at] || pathHolds[path])) continue;
    for (let mark = path; mark !== -1 && !shown[mark]; mark = parent[mark]) shown[mark] = 1;
  }
  const found = [];
  for (let at = 0; at < allRows.length; at++) if (shown[pathOf[at]]) found.push(allRows[at]);
  return found;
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
