// floating-ui's useMergeRefs (an array of refs) over @mantine/hooks' useMergedRef (the refs as
// arguments); see scrollAreaMergeRefs.ts.
import { useMergedRef } from '@mantine/hooks';
import type { Ref } from 'react';

export function useMergeRefs<T>(refs: Ref<T>[]) {
  return useMergedRef<T>(...refs);
}
