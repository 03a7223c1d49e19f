import { expect, test } from 'vitest';
import {
  addAttribute,
  ascendAttribute,
  descendAttribute,
  dropAttribute,
  removeAttribute,
} from '../../src/projects/viewAttributes.js';

const lists = { available: ['owner', 'town'], chosen: ['site', 'floor'] };

test.each([
  ['add appends to the view', addAttribute, 'town', ['owner'], ['site', 'floor', 'town']],
  ['add of a name already in the view', addAttribute, 'site', ['owner', 'town'], ['site', 'floor']],
  ['remove appends to the available list', removeAttribute, 'site', ['owner', 'town', 'site'], ['floor']],
  ['remove of an available name', removeAttribute, 'town', ['owner', 'town'], ['site', 'floor']],
  ['up swaps with the one before', ascendAttribute, 'floor', ['owner', 'town'], ['floor', 'site']],
  ['up of the first', ascendAttribute, 'site', ['owner', 'town'], ['site', 'floor']],
  ['down swaps with the one after', descendAttribute, 'site', ['owner', 'town'], ['floor', 'site']],
  ['down of the last', descendAttribute, 'floor', ['owner', 'town'], ['site', 'floor']],
  ['up of an available name', ascendAttribute, 'town', ['owner', 'town'], ['site', 'floor']],
])('%s', (_, operation, name, available, chosen) => {
  expect(operation(lists, name)).toEqual({ available, chosen });
  expect(lists).toEqual({ available: ['owner', 'town'], chosen: ['site', 'floor'] });
});

test.each([
  ['an available one onto the view list', 'base', 'view', 'town', ['owner'], ['site', 'floor', 'town']],
  ['an available one onto a button of the view', 'base', 'floor', 'town', ['owner'], ['site', 'floor', 'town']],
  ['a view one onto the free area', 'view', 'vracAttr', 'site', ['owner', 'town', 'site'], ['floor']],
  ['a view one onto an available button', 'view', 'owner', 'site', ['owner', 'town', 'site'], ['floor']],
  ['a view one back onto its own list', 'view', 'floor', 'site', ['owner', 'town'], ['site', 'floor']],
  ['onto no recorded element (the heading)', 'base', null, 'town', ['owner', 'town'], ['site', 'floor']],
])('dropping %s', (_, origin, recordedId, name, available, chosen) => {
  expect(dropAttribute(lists, { origin, recordedId, name })).toEqual({ available, chosen });
});
