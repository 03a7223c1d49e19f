// Korvel's per-user files give the last opening as a date text. Two forms occur: the XML form
// (2024-03-15T14:30:00, optionally with fractions and a zone) and the day-first form of a French
// system (15/03/2024 14:30:00). Texts without a zone are local time.
const ISO = /^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*(Z|[+-]\d{2}:?\d{2})?$/;
const DAY_FIRST = /^(\d{1,2})\/(\d{1,2})\/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$/;

function zoneOffsetMinutes(zone) {
  if (zone === 'Z') return 0;
  const digits = zone.replace(':', '');
  const minutes = Number(digits.slice(1, 3)) * 60 + Number(digits.slice(3, 5));
  return digits[0] === '-' ? -minutes : minutes;
}

// The fields must name a real date and time: 31/02 or 25:00 do not parse.
function localOrZoned([year, month, day, hour = 0, minute = 0, second = 0, millis = 0], zone) {
  const parts = [year, month - 1, day, hour, minute, second, millis];
  const date = zone === undefined ? new Date(...parts) : new Date(Date.UTC(...parts));
  const read =
    zone === undefined
      ? [date.getFullYear(), date.getMonth(), date.getDate(), date.getHours(), date.getMinutes(), date.getSeconds()]
      : [
          date.getUTCFullYear(),
          date.getUTCMonth(),
          date.getUTCDate(),
          date.getUTCHours(),
          date.getUTCMinutes(),
          date.getUTCSeconds(),
        ];
  if (read.some((value, i) => value !== parts[i])) return null;
  return zone === undefined ? date.getTime() : date.getTime() - zoneOffsetMinutes(zone) * 60000;
}

// Milliseconds since the epoch, or null when the text is not one of the two forms.
export function parseKvuserDate(text) {
  if (typeof text !== 'string') return null;
  const trimmed = text.trim();
  const iso = ISO.exec(trimmed);
  if (iso) {
    const [, y, mo, d, h, mi, s = '0', fraction = '0', zone] = iso;
    const millis = Math.floor(Number(`0.${fraction}`) * 1000);
    return localOrZoned([y, mo, d, h, mi, s, millis].map(Number), zone);
  }
  const dayFirst = DAY_FIRST.exec(trimmed);
  if (dayFirst) {
    const [, d, mo, y, h = '0', mi = '0', s = '0'] = dayFirst;
    return localOrZoned([y, mo, d, h, mi, s].map(Number));
  }
  return null;
}
