## [logw, masks] = ref_dag_weights (codes, n, w)
## For each DAG code (see all_dags), the sum of its nodes' entries of the family table w
## (ref_family_table), and masks(d, i), the parent mask of node i in DAG d.
function [logw, masks] = ref_dag_weights (codes, n, w)
  masks = zeros (numel (codes), n);
  for i = 1:n
    for a = 1:n
      masks(:, i) += bitget (codes, (a - 1) * n + i) * 2^(a - 1);
    endfor
  endfor
  logw = zeros (numel (codes), 1);
  for i = 1:n
    logw += w(masks(:, i) + 1, i);
  endfor
endfunction
