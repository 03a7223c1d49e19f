// Who may edit: the user names of the shared configuration, the native check of the current user,
// and the admin mode of this page life.
import { writable } from 'svelte/store';

export const admins = writable([]);

export const isAdmin = writable(false);

// Off at every start; never saved.
export const adminModeActivated = writable(false);
