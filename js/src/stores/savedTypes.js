// The types of the fields of config.json and data.json. A file whose field has another type is
// refused whole, not coerced: a coerced value would be saved back changed.
const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

const kind = (name, test) => ({ name, test });
const text = kind('a text', (value) => typeof value === 'string');
const flag = kind('true or false', (value) => typeof value === 'boolean');
const number = kind('a number', Number.isFinite);
const listOf = (item) => ({ ...kind('a list', Array.isArray), item });
const mapOf = (value) => ({ ...kind('an object', isRecord), value });
// A missing or null field takes its default; fields not named are not saved and not checked.
const record = (fields) => ({ ...kind('an object', isRecord), fields: Object.entries(fields) });
// Older files hold an empty object for the layers: it loads as no layer.
const emptyObjectOr = (rule) => ({
  ...rule,
  test: (value) => rule.test(value) || (isRecord(value) && Object.keys(value).length === 0),
});

const pair = listOf(number);

const SHARED_FIELDS = record({
  admins: listOf(text),
  map_parameters: record({
    displayMapOnly: flag,
    controlMap: flag,
    projectsQuickLaunch: flag,
    defaultAppForQuickLaunch: text,
  }),
  applications: listOf(record({ id: text, name: text, default_version: text })),
  layers: emptyObjectOr(
    listOf(
      record({
        type: text,
        name: text,
        diskpath: text,
        bounds: listOf(pair),
        initialZoom: number,
        minimalZoom: number,
        positionCenter: pair,
        defaultCenter: pair,
        defaultZoom: number,
      }),
    ),
  ),
  layers_options: record({
    defaultLayer: text,
    projectsIcon: text,
    defaultZoom: number,
    defaultCenter: pair,
    clusterSize: record({ geographic: number, image: number }),
  }),
  views: mapOf(listOf(text)),
  views_options: record({ defaultView: text }),
  popup: record({ diskpath: text }),
  executables: listOf(record({ app_id: text, name: text, diskpath: text, in_production: flag })),
  projects: listOf(
    record({
      name: text,
      diskpath: text,
      path: text,
      attributes: mapOf(text),
      positions: listOf(record({ type: text, coordinates: pair })),
      favorite: flag,
    }),
  ),
  categories: listOf(text),
});

const member = (where, key) => (where ? `${where}.${key}` : key);

// The first field of `value` that breaks `rule`: the keys and indexes leading to it, innermost
// first, and the rule; null when none does. Names are only written out for a fault, as a file
// holds thousands of fields.
function breach(value, rule) {
  if (!rule.test(value)) return { steps: [], rule };
  if (rule.item && Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) {
      const found = within(breach(value[i], rule.item), i);
      if (found) return found;
    }
  }
  if (rule.value) {
    for (const key of Object.keys(value)) {
      const found = within(breach(value[key], rule.value), key);
      if (found) return found;
    }
  }
  for (const [key, field] of rule.fields ?? []) {
    const entry = value[key];
    if (entry === undefined || entry === null) continue;
    const found = within(breach(entry, field), key);
    if (found) return found;
  }
  return null;
}

function within(found, step) {
  found?.steps.push(step);
  return found;
}

// What is wrong with the fields of a shared file's object, or null. Either file may hold any key:
// the load merges them.
export function savedTypeFault(content) {
  const found = breach(content, SHARED_FIELDS);
  if (!found) return null;
  const where = found.steps.reduceRight(
    (path, step) => (typeof step === 'number' ? `${path}[${step}]` : member(path, step)),
    '',
  );
  return `the field ${where} is not ${found.rule.name}`;
}
