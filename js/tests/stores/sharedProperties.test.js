// Properties of the shared files' load and save on random contents: a text is taken or refused
// with a reason, never with another failure; what the save writes is taken again as it was, and a
// second load and save of it writes the same bytes.
import fc from 'fast-check';
import { afterEach, expect, test } from 'vitest';
import { sharedContent } from '../../src/stores/loadedFiles.js';
import { buildConfigObject, buildDataObject } from '../../src/stores/savedForm.js';
import { CONFIG, DATA } from './fakeNative.js';
import { loadFrom, toasts } from './loadedPage.js';

afterEach(() => {
  document.body.replaceWith(document.createElement('body'));
});

const text = fc.string({
  unit: fc.constantFrom('a', 'Z', 'é', ' ', '/', '\\', '<', '>', '"', '{', ']'),
  maxLength: 10,
});
const number = fc.double({ noNaN: true, noDefaultInfinity: true }).map((x) => x + 0);
const pair = fc.tuple(number, number);
const nested = fc.integer({ min: 0, max: 2000 }).map((depth) => '['.repeat(depth) + ']'.repeat(depth));

const executable = fc.record({
  app_id: fc.constantFrom('KV', 'OL', 'FX', 'KVM'),
  name: text,
  diskpath: text,
  in_production: fc.boolean(),
});
const project = (names) =>
  fc.record({
    name: text,
    diskpath: text,
    path: text.map((path) => path.replace(/^\/+/, '')),
    attributes: fc
      .tuple(...names.map(() => text))
      .map((values) => Object.fromEntries(names.map((n, i) => [n, values[i]]))),
    positions: fc.array(fc.record({ type: fc.constantFrom('geographic', 'image'), coordinates: pair }), {
      maxLength: 2,
    }),
    favorite: fc.boolean(),
  });
const data = fc
  .uniqueArray(
    text.filter((name) => name !== ''),
    { maxLength: 3 },
  )
  .chain((names) =>
    fc.tuple(
      fc.array(executable, { maxLength: 3 }),
      fc.array(project(names), { maxLength: 4 }),
      fc.array(text, { maxLength: 3 }),
    ),
  )
  .map(([execs, projects, categories]) => buildDataObject(execs, projects, categories));
const config = fc
  .tuple(
    fc.array(text, { maxLength: 3 }),
    fc.dictionary(text, fc.array(text, { maxLength: 3 }), { maxKeys: 3 }),
    fc.boolean(),
  )
  .map(([admins, views, mapOnly]) =>
    buildConfigObject(
      admins,
      { displayMapOnly: mapOnly, controlMap: true, projectsQuickLaunch: false, defaultAppForQuickLaunch: '' },
      undefined,
      undefined,
      undefined,
      views,
    ),
  );

test('any text is a shared object or refused with a reason', () => {
  fc.assert(
    fc.property(
      fc.oneof(
        fc.string(),
        fc.json(),
        nested,
        fc.jsonValue().map((v) => JSON.stringify({ projects: v })),
      ),
      (given) => {
        try {
          const content = sharedContent(given);
          expect(typeof content === 'object' && !Array.isArray(content)).toBe(true);
        } catch (err) {
          expect(err).toBeInstanceOf(Error);
          expect(err.message).not.toBe('');
        }
      },
    ),
    { numRuns: 500 },
  );
});

test('whatever the save builds is taken again as it was written', () => {
  fc.assert(
    fc.property(config, data, (configObject, dataObject) => {
      for (const object of [configObject, dataObject]) {
        const written = JSON.stringify(object, null, '\t');
        expect(JSON.stringify(sharedContent(written), null, '\t')).toBe(written);
      }
    }),
    { numRuns: 300 },
  );
});

// Each run loads two pages: a few runs only.
test('a random pair loads without an error, and its save loaded and saved again writes the same bytes', async () => {
  await fc.assert(
    fc.asyncProperty(config, data, async (configObject, dataObject) => {
      const files = { [CONFIG]: JSON.stringify(configObject), [DATA]: JSON.stringify(dataObject) };
      const first = await loadFrom({ files });
      expect(toasts(first).filter((toast) => toast.startsWith('ERROR'))).toEqual([]);
      expect(await first.store.saveConfigFile()).toBe(true);
      const saved = new Map(first.disk);
      const second = await loadFrom({ files: Object.fromEntries(saved) });
      expect(await second.store.saveConfigFile()).toBe(true);
      expect(second.disk).toEqual(saved);
    }),
    { numRuns: 6 },
  );
});
