// The two dictionaries, French first: their order is the order of the language chooser.
import fr from './fr.js';
import en from './en.js';

export const translations = { fr, en };
