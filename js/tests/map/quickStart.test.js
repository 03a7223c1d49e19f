import { describe, expect, test } from 'vitest';
import { getQuickStartExec, quickLaunchDue, quickStartAppName, quickStartUsable } from '../../src/map/quickStart.js';

const exe = (version, fields = {}) => ({
  app_id: 'OL',
  version,
  diskpath: `C:\\OL\\${version}.exe`,
  in_production: true,
  available: true,
  ...fields,
});
const A = exe('A');
const B = exe('B');
const MISSING = exe('M', { available: false });
const TRIAL = exe('T', { in_production: false });
const ostrel = (fields = {}) => ({ id: 'OL', name: 'Ostrel', default_version: '', visible: true, ...fields });
const openable = { id: 0, name: 'P', openable: true };
const context = ({ app = ostrel(), execs = [A], admin = false, appId = 'OL' } = {}) => ({
  params: { projectsQuickLaunch: true, defaultAppForQuickLaunch: appId },
  apps: app ? [app] : [],
  execs,
  admin,
});

describe('quick launch usable and its executable', () => {
  test.each([
    // case, record, context -> usable, executable chosen
    ['one executable, no default', openable, context(), true, 'A'],
    ['two executables, no default', openable, context({ execs: [A, B] }), false, 'A'],
    ['none on disk', openable, context({ execs: [MISSING] }), false, null],
    [
      'the default on disk among two',
      openable,
      context({ app: ostrel({ default_version: B.diskpath }), execs: [A, B] }),
      true,
      'B',
    ],
    ['the default alone', openable, context({ app: ostrel({ default_version: B.diskpath }), execs: [B] }), true, 'B'],
    [
      'the default missing from disk',
      openable,
      context({ app: ostrel({ default_version: MISSING.diskpath }), execs: [A, MISSING] }),
      false,
      'A',
    ],
    ['a project not openable', { ...openable, openable: false }, context(), false, 'A'],
    ['no quick-launch application', openable, context({ appId: '' }), false, null],
    ['the application unknown', openable, context({ app: null }), false, null],
    ['the application hidden', openable, context({ app: ostrel({ visible: false }) }), false, null],
    // Users not in admin mode are given only executables in production.
    ['a user, the only one not in production', openable, context({ execs: [TRIAL] }), false, null],
    ['a user, one of two in production', openable, context({ execs: [A, TRIAL] }), true, 'A'],
    ['an administrator, two on disk', openable, context({ execs: [A, TRIAL], admin: true }), false, 'A'],
    ['an administrator, one not in production', openable, context({ execs: [TRIAL], admin: true }), true, 'T'],
    [
      'a user, Korvel Manager',
      openable,
      context({
        appId: 'KVM',
        app: { id: 'KVM', name: 'KM', default_version: '', visible: true },
        execs: [exe('K', { app_id: 'KVM' })],
      }),
      false,
      null,
    ],
  ])('%s', (_, record, ctx, usable, chosen) => {
    expect(quickStartUsable(record, ctx)).toBe(usable);
    expect(getQuickStartExec(ctx)?.version ?? null).toBe(chosen);
  });

  test('the marker title carries the application name only when the quick launch is usable', () => {
    expect(quickStartAppName(openable, context())).toBe('Ostrel');
    expect(quickStartAppName(openable, context({ execs: [A, B] }))).toBeUndefined();
  });
});

test.each([
  ['never opened', undefined, true],
  ['opened at an unknown time', null, true],
  ['a date that is not a time', 'yesterday', true],
  ['opened 9999 ms ago', 1_000_000 - 9999, false],
  ['opened exactly 10000 ms ago', 1_000_000 - 10000, false],
  ['opened 10001 ms ago', 1_000_000 - 10001, true],
])('the guard: %s', (_, lastOpened, due) => {
  expect(quickLaunchDue(lastOpened, 1_000_000)).toBe(due);
});
