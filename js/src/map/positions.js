// A project's positions, one per map kind.

// The index of the first position of `kind`, -1 when there is none.
export function findCoordinatesIndex(record, kind) {
  return (record?.positions ?? []).findIndex((position) => position.type === kind);
}

// The record's positions with `coordinates` as its position of `kind`: the first one of that kind
// replaced, or a new one appended.
export function placePosition(record, kind, coordinates) {
  const positions = [...(record?.positions ?? [])];
  const index = findCoordinatesIndex(record, kind);
  if (index === -1) positions.push({ type: kind, coordinates });
  else positions[index] = { ...positions[index], coordinates };
  return positions;
}
