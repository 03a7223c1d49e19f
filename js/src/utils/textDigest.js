// The digest of a text that tells whether a shared file still holds what this page read or wrote,
// kept in place of the text (megabytes): its length and two 32-bit hashes, made in one pass over
// the text without copying it.

// One step of a hash: a bijection of `hash` for a given word, so that two texts of one length that
// differ in a single place always differ in both hashes; other changes meet only by chance.
const step = (hash, word, factor, shift) => {
  const mixed = Math.imul(hash ^ word, factor);
  return mixed ^ (mixed >>> shift);
};

export function textDigest(text) {
  let first = 0x811c9dc5;
  let second = 0x9e3779b9;
  // Two UTF-16 units a word: half the steps.
  for (let at = 0; at < text.length; at += 2) {
    const word = text.charCodeAt(at) | ((text.charCodeAt(at + 1) || 0) << 16);
    first = step(first, word, 0x5bd1e995, 15);
    second = step(second, word, 0x27d4eb2d, 13);
  }
  return `${text.length}:${(first >>> 0).toString(36)}:${(second >>> 0).toString(36)}`;
}
