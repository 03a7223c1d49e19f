// The parts the pages load when first shown arrive a moment after the click that asks for them:
// once this has answered, every one asked for so far is loaded and shown.
export async function deferredShown() {
  const parts = await import('../../src/deferredParts.js');
  await Promise.all(Object.values(parts).map((part) => part.load()));
}
