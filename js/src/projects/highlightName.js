// A name shown as text with the search term's occurrences in bold, as an action on the element that
// holds it: no component per row, and a keystroke only rewrites the pieces that changed.
import { highlightPieces } from './search.js';

const isBold = (node) => node.nodeName === 'B';

function pieceNode({ text, bold }) {
  if (!bold) return document.createTextNode(text);
  const node = document.createElement('b');
  node.append(text);
  return node;
}

// Text nodes and <b> elements only: the name's characters are never read as markup.
function draw(node, name, term) {
  const pieces = highlightPieces(name, term);
  pieces.forEach((piece, at) => {
    const old = node.childNodes[at];
    if (!old) node.append(pieceNode(piece));
    else if (isBold(old) !== piece.bold) old.replaceWith(pieceNode(piece));
    else if (old.textContent !== piece.text) (piece.bold ? old.firstChild : old).data = piece.text;
  });
  while (node.childNodes.length > pieces.length) node.lastChild.remove();
}

export function highlightName(node, { name, term = '' }) {
  let shown = { name, term };
  draw(node, name, term);
  return {
    update(next) {
      const nextTerm = next.term ?? '';
      if (next.name === shown.name && nextTerm === shown.term) return;
      shown = { name: next.name, term: nextTerm };
      draw(node, next.name, nextTerm);
    },
  };
}
