import { describe, expect, test } from 'vitest';
import { chooseExecs, getDefaultExec } from '../../src/projects/offeredExecs.js';

const exe = (version, fields) => ({ app_id: 'KV', name: '', version, diskpath: `C:\\${version}.exe`, ...fields });
// P in production on disk, Q in production missing, R not in production on disk.
const P = exe('P', { in_production: true, available: true });
const Q = exe('Q', { in_production: true, available: false });
const R = exe('R', { in_production: false, available: true });
const M = exe('M', { app_id: 'KVM', in_production: true, available: true });
const execs = [P, Q, R, M];
const app = (id, defaultExec) => ({ id, name: id, default_version: defaultExec ? defaultExec.diskpath : '' });
const versions = (list) => list.map((exec) => exec?.version ?? null);

describe('offered and preselected executables', () => {
  test.each([
    // admin, application, default → offered, on disk, preselected
    [false, app('KV'), ['P'], ['P'], 'P'],
    [false, app('KV', R), ['P'], ['P'], 'P'],
    [false, app('KV', Q), ['P'], ['P'], 'P'],
    [false, app('KV', P), ['P'], ['P'], 'P'],
    [true, app('KV'), ['P', 'Q', 'R'], ['P', 'R'], 'P'],
    [true, app('KV', R), ['P', 'Q', 'R'], ['P', 'R'], 'R'],
    [true, app('KV', Q), ['P', 'Q', 'R'], ['P', 'R'], 'P'],
    [false, app('KVM', M), [], [], null],
    [true, app('KVM', M), ['M'], ['M'], 'M'],
    [false, app('OL'), [], [], null],
  ])('admin %s, %j: offers %j, on disk %j, preselects %s', (admin, application, offered, available, selected) => {
    const chosen = chooseExecs(execs, application, admin);
    expect(versions(chosen.offered)).toEqual(offered);
    expect(versions(chosen.available)).toEqual(available);
    expect(chosen.selected?.version ?? null).toBe(selected);
  });

  test('the preselection is the record itself, not a copy', () => {
    expect(chooseExecs(execs, app('KV', P), false).selected).toBe(P);
  });

  test.each([
    ['on disk', app('KV', R), 'R'],
    ['missing from disk', app('KV', Q), null],
    ['of another application', { ...app('OL'), default_version: P.diskpath }, null],
    ['unset', app('KV'), null],
    ['no application', undefined, null],
  ])('the default executable %s', (_, application, expected) => {
    expect(getDefaultExec(execs, application)?.version ?? null).toBe(expected);
  });
});
