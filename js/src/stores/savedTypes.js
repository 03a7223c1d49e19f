// The types of the fields of config.json and data.json. A file whose field has another type is
// refused whole, not coerced: a coerced value would be saved back changed.
const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

// Each rule holds its `name` and `breach(value)`: null when the value keeps the rule, else the
// first field that breaks it. A rule checks its own members in a plain loop, as a data file holds
// tens of thousands of fields and is checked at every load.
const fault = (rule) => ({ steps: [], rule });

function within(found, step) {
  found?.steps.push(step);
  return found;
}

// A rule named `name` whose check is made by `check(self)`, which may name the rule in its faults.
function rule(name, check) {
  const self = { name };
  self.breach = check(self);
  return self;
}

const kind = (name, test) => rule(name, (self) => (value) => (test(value) ? null : fault(self)));
const text = kind('a text', (value) => typeof value === 'string');
const flag = kind('true or false', (value) => typeof value === 'boolean');
const number = kind('a number', Number.isFinite);

const listOf = (item) =>
  rule('a list', (self) => (value) => {
    if (!Array.isArray(value)) return fault(self);
    for (let i = 0; i < value.length; i++) {
      const found = item.breach(value[i]);
      if (found) return within(found, i);
    }
    return null;
  });

const mapOf = (member) =>
  rule('an object', (self) => (value) => {
    if (!isRecord(value)) return fault(self);
    const keys = Object.keys(value);
    for (let i = 0; i < keys.length; i++) {
      const found = member.breach(value[keys[i]]);
      if (found) return within(found, keys[i]);
    }
    return null;
  });

// A missing or null field takes its default; fields not named are not saved and not checked.
function record(fields) {
  const keys = Object.keys(fields);
  const rules = Object.values(fields);
  return rule('an object', (self) => (value) => {
    if (!isRecord(value)) return fault(self);
    for (let i = 0; i < keys.length; i++) {
      const entry = value[keys[i]];
      if (entry === undefined || entry === null) continue;
      const found = rules[i].breach(entry);
      if (found) return within(found, keys[i]);
    }
    return null;
  });
}

// Older files hold an empty object for the layers: it loads as no layer.
const emptyObjectOr = (other) =>
  rule(other.name, () => (value) => (isRecord(value) && Object.keys(value).length === 0 ? null : other.breach(value)));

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

// What is wrong with the fields of a shared file's object, or null. Either file may hold any key:
// the load merges them.
export function savedTypeFault(content) {
  const found = SHARED_FIELDS.breach(content);
  if (!found) return null;
  const where = found.steps.reduceRight(
    (path, step) => (typeof step === 'number' ? `${path}[${step}]` : member(path, step)),
    '',
  );
  return `the field ${where} is not ${found.rule.name}`;
}
