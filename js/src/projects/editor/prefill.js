// What a new project starts with: no attribute values, except those the place in a custom view
// gives (the row S1/F2 of a view on site and floor gives site S1 and floor F2).
export function prefilledEntries(entries, placePath, viewAttributes) {
  const parts = viewAttributes ? String(placePath ?? '').split('/') : [];
  const values = Object.fromEntries((viewAttributes ?? []).map((name, k) => [name, parts[k] ?? '']));
  return entries.map(({ name }) => ({ name, value: values[name] ?? '' }));
}

// The attribute fields of a record, in its key order.
export function attributeEntries(attributes) {
  return Object.entries(attributes ?? {}).map(([name, value]) => ({ name, value }));
}
